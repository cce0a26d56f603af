#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TEzAggregableObject;

// An element of a parsed filter: a predicate or a parenthesised condition.
class TSearchConditionElement {
public:
    virtual ~TSearchConditionElement() = default;
    virtual bool Evaluate(TEzAggregableObject* object) const = 0;

    bool Negated() const { return FNegated; }
    void SetNegated(bool negated) { FNegated = negated; }
    uint8_t Connector() const { return FConnector; }   // 0 AND, 1 OR, 2 first element
    void SetConnector(uint8_t connector) { FConnector = connector; }

private:
    bool FNegated = false;
    uint8_t FConnector = 2;
};

// The property path of a predicate.
class TField {
public:
    QStringList Names;
};

class TPredicate : public TSearchConditionElement {
public:
    struct TValue {
        int32_t IntValue = 0;
        QString StrValue;
        uint8_t Kind = 0;   // 0 string, 1 integer, 2 word
    };
    // 0 LIKE, 1 =, 2 <>, 3 >, 4 <, 5 >=, 6 <=, 7 IS
    bool Evaluate(TEzAggregableObject* object) const override;

    TField& Path() { return FPath; }
    uint8_t Operator() const { return FOperator; }
    void SetOperator(uint8_t op) { FOperator = op; }
    TValue& Value() { return FValue; }

private:
    TField FPath;
    uint8_t FOperator = 1;
    TValue FValue;
};

class TSearchCondition : public TSearchConditionElement {
public:
    bool Evaluate(TEzAggregableObject* object) const override;
    std::vector<std::unique_ptr<TSearchConditionElement>>& Elements() { return FElements; }

private:
    std::vector<std::unique_ptr<TSearchConditionElement>> FElements;
};

// Parses the collection filter language: paths compared with strings,
// integers or a word (a link test), LIKE patterns, AND / OR / NOT and
// parentheses, evaluated left to right without precedence.
class TFilterParser {
public:
    TFilterParser();
    ~TFilterParser();
    void Parse(const QString& filterText);
    TSearchCondition* Condition() const { return FCondition.get(); }
    const QString& FilterText() const { return FFilterText; }

private:
    std::unique_ptr<TSearchCondition> FCondition;
    QString FFilterText;
};

bool LikeMatch(const QString& text, const QString& pattern);
bool IsLinkEmpty(TEzAggregableObject* object, const QString& name);
