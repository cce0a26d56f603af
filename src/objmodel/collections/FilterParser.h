#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEzAggregableObject;
class TFilterTokenizer;

// The plain value of a property by name, nullptr when the name is not one (a link).
using TFilterValueLookup = std::function<const Variant*(const QString& name)>;

// An element of a parsed filter: a predicate or a parenthesised condition.
class TSearchConditionElement {
public:
    enum : uint8_t { ConnectorAnd = 0, ConnectorOr = 1, ConnectorFirst = 2 };

    virtual ~TSearchConditionElement() = default;
    virtual bool Evaluate(TEzAggregableObject* object) const = 0;
    // The same test over values alone (a kept record): 1 passed, 0 not, -1 when it
    // needs more than plain values by name (a link step or a link test).
    virtual int EvaluateValues(const TFilterValueLookup& lookup) const = 0;

    bool Negated() const { return FNegated; }
    void SetNegated(bool negated) { FNegated = negated; }
    uint8_t Connector() const { return FConnector; }
    void SetConnector(uint8_t connector) { FConnector = connector; }

private:
    bool FNegated = false;
    uint8_t FConnector = ConnectorFirst;
};

// The property path of a predicate.
class TField {
public:
    QStringList Names;
};

// path operator value, tested against one business object.
class TPredicate : public TSearchConditionElement {
public:
    enum : uint8_t { OpLike = 0, OpEqual, OpNotEqual, OpGreater, OpLess, OpGreaterEqual, OpLessEqual, OpIs };
    enum : uint8_t { KindString = 0, KindInteger = 1, KindWord = 2, KindNumber = 3 };

    struct TValue {
        int32_t IntValue = 0;
        QString StrValue;
        Variant NumValue;   // KindNumber: Double, or Currency for a c/C suffix
        uint8_t Kind = KindString;
    };

    ~TPredicate() override;
    bool Evaluate(TEzAggregableObject* object) const override;
    int EvaluateValues(const TFilterValueLookup& lookup) const override;

    TField& Path() { return FPath; }
    const TField& Path() const { return FPath; }
    uint8_t Operator() const { return FOperator; }
    void SetOperator(uint8_t op) { FOperator = op; }
    TValue& Value() { return FValue; }
    const TValue& Value() const { return FValue; }

private:
    bool Compare(const Variant& left) const;

    TField FPath;
    uint8_t FOperator = OpEqual;
    TValue FValue;
};

// Elements joined by AND / OR, evaluated strictly left to right: every
// element counts and there is no precedence (A OR B AND C is (A OR B) AND C).
class TSearchCondition : public TSearchConditionElement {
public:
    bool Evaluate(TEzAggregableObject* object) const override;
    int EvaluateValues(const TFilterValueLookup& lookup) const override;
    std::vector<std::unique_ptr<TSearchConditionElement>>& Elements() { return FElements; }
    const std::vector<std::unique_ptr<TSearchConditionElement>>& Elements() const { return FElements; }

private:
    std::vector<std::unique_ptr<TSearchConditionElement>> FElements;
};

// Parses the collection filter language: property paths compared with texts,
// integers, numbers or a word (a link-empty test), LIKE patterns, AND / OR /
// NOT and parentheses. A text outside the grammar raises EFilterParseError.
class TFilterParser {
public:
    TFilterParser();
    ~TFilterParser();
    void Parse(const QString& filterText);
    TSearchCondition* Condition() const { return FCondition.get(); }
    const QString& FilterText() const { return FFilterText; }

private:
    std::unique_ptr<TSearchCondition> ParseCondition();
    std::unique_ptr<TSearchConditionElement> ParseElement();
    std::unique_ptr<TPredicate> ParsePredicate();
    void ParseValue(TPredicate::TValue& value);

    std::unique_ptr<TSearchCondition> FCondition;
    QString FFilterText;
    std::unique_ptr<TFilterTokenizer> FTokenizer;   // alive only during a parse
    int FDepth = 0;                                 // open parentheses
    static constexpr int MaxDepth = 256;
};

// SQL-style pattern match without regard to case (locale-aware upper-casing):
// "%" matches any run of characters, the empty run included, "_" exactly one.
bool LikeMatch(const QString& text, const QString& pattern);
// The link named is not set on the object (also true when the object's class
// has no master link of that name).
bool IsLinkEmpty(TEzAggregableObject* object, const QString& name);
