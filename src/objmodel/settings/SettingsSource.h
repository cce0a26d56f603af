#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>

// Where a settings tree reads and writes. ReadValue, WriteValue and the two
// lists act on the key most recently opened with OpenKey.
class TSettingsSource {
public:
    virtual ~TSettingsSource() = default;
    virtual void ReadValue(const QString& name, Variant& data) = 0;
    // Opens the key at the full path, creating it when missing.
    virtual void OpenKey(const QString& path) = 0;
    virtual void WriteValue(const QString& name, const Variant& data) = 0;
    virtual void GetKeyNames(QStringList& list) = 0;
    virtual void GetValueNames(QStringList& list) = 0;
    virtual void RenameKey(const QString& path, const QString& newName) = 0;
};
