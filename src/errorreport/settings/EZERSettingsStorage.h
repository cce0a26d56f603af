#pragma once

#include <QString>
#include <QStringList>

// The error reporter's settings: "name=value" texts in memory, loaded from and
// saved to a store. Names match without regard to case.
class TEZERSettingsStorage {
public:
    virtual ~TEZERSettingsStorage() = default;

    // The value of the name; empty when absent.
    QString Read(const QString& name) const;
    // Replaces or adds the line; an empty value removes it.
    void Write(const QString& name, const QString& value);
    bool IsOn(const QString& name) const { return Read(name) == QLatin1String("on"); }
    void WriteOnOff(const QString& name, bool on) { Write(name, on ? "on" : "off"); }

    const QStringList& Lines() const { return FList; }
    void Clear() { FList.clear(); }

    // True when the stored section was written by this program version.
    virtual bool CheckVersion() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;

protected:
    int IndexOf(const QString& name) const;

    QStringList FList;
};
