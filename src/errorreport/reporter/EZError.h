#pragma once

#include "platform/core/Exception.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <pugixml.hpp>

// The description of one error for a report: where it arose, its kind and
// message, and when; the user's notes are added from the report dialog.
class TEZError : public lw::Exception {
public:
    TEZError(QWidget* source, const QString& category, const QString& message, int severityLevel);

    QString ClassName() const override { return QStringLiteral("TEZError"); }

    QWidget* Source() const { return FSource; }
    const QString& Category() const { return FCategory; }
    int SeverityLevel() const { return FSeverityLevel; }
    const QDateTime& Time() const { return FTime; }
    void SetTime(const QDateTime& time) { FTime = time; }
    const QStringList& UserNotes() const { return FUserNotes; }
    // Return addresses, innermost first: only a crash has them.
    const QStringList& Stack() const { return FStack; }
    void SetStack(const QStringList& stack) { FStack = stack; }
    void SetUserNotes(const QStringList& notes) { FUserNotes = notes; }

    // Each writes below the node, as its new last child.
    virtual void WriteUIState(QWidget* control, pugi::xml_node node) const;
    virtual void WriteDBInfo(QWidget* control, pugi::xml_node node) const;
    // ACTIVECONTROLS for the control and its parents; answers the element's text.
    virtual QString WriteActiveControls(QWidget* control, pugi::xml_node node) const;
    virtual QString GetActiveControlsXML(QWidget* control) const;
    virtual QString GetAdditionalInfo() const { return {}; }
    virtual pugi::xml_node WriteErrorElement(pugi::xml_node node) const;
    // ERROR with ACTIVECONTROLS (when a control had the focus), UISTATE and,
    // when asked, DATABASEINFO.
    virtual pugi::xml_node WriteErrorState(bool includeDbInfo, pugi::xml_node node,
                                           QWidget* activeControl = nullptr) const;

    // "mm/dd/yyyy hh:nn:ss am/pm", whatever the user's locale.
    static QString FormatTime(const QDateTime& time);

private:
    QPointer<QWidget> FSource;
    QString FCategory;
    int FSeverityLevel;
    QDateTime FTime;
    QStringList FUserNotes;
    QStringList FStack;
};
