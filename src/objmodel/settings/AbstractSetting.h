#pragma once

#include <QString>
#include <memory>

class TSettingKey;
class TSettingsSource;

// A key or a value of a settings tree. Path is the full path of the key that
// holds this setting; a root (no parent) owns its source.
class TAbstractSetting {
public:
    static constexpr int StateOk = 0;
    static constexpr int StateEmpty = -1;   // an empty value was read as a number

    TAbstractSetting(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name);
    virtual ~TAbstractSetting();
    TAbstractSetting(const TAbstractSetting&) = delete;
    TAbstractSetting& operator=(const TAbstractSetting&) = delete;

    const QString& Name() const { return FName; }
    const QString& Path() const { return FPath; }
    TSettingKey* Parent() const { return FParent; }
    TSettingsSource* Source() const { return FSource; }
    bool Modified() const { return FModified; }
    int State() const { return FState; }
    int GetState() const { return FState; }

    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void Rename(const QString& newName) = 0;

protected:
    friend class TSettingKey;
    // A root keeps its source alive for the whole tree.
    void TakeSource(std::unique_ptr<TSettingsSource> source);
    void SetName(const QString& name) { FName = name; }
    virtual void SetPath(const QString& path) { FPath = path; }
    void SetModified(bool modified) { FModified = modified; }
    // This setting and every ancestor.
    void MarkModifiedUp();
    void SetStateUp(int state);

private:
    QString FName;
    int FState = StateOk;
    TSettingsSource* FSource;
    TSettingKey* FParent;
    QString FPath;
    bool FModified = false;
    std::unique_ptr<TSettingsSource> FOwnedSource;
};
