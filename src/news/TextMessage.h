#pragma once

#include "news/BaseNodeClass.h"

// A message that carries a text and its id ("id").
class TTextMessage : public TBaseNodeClass {
public:
    TTextMessage() { SetTypeID(1); }
    const QString& Text() const { return FText; }

protected:
    void LoadFromNode(const pugi::xml_node& node) override;

private:
    QString FText;
};

// A "text" element: news shown to the user.
class TText : public TTextMessage {
protected:
    void LoadFromNode(const pugi::xml_node& node) override;
};

// A "command" element.
class TCommand : public TTextMessage {
protected:
    void LoadFromNode(const pugi::xml_node& node) override;
};
