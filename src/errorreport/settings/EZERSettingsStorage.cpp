/*
 * Finds, reads and changes settings kept as name=value lines, with IndexOf as the lookup behind
 * both Read and Write.
 */
#include "errorreport/settings/EZERSettingsStorage.h"

int TEZERSettingsStorage::IndexOf(const QString& name) const
{
    for (int i = 0; i < FList.size(); ++i) {
        const QString& line = FList[i];
        const qsizetype eq = line.indexOf('=');
        // Comparing lengths first keeps a shorter name from matching: "Mail" (4) does not find
        // "MailTo=x", whose equals sign is at 6, but "mailto" does.
        if (eq == name.size() && line.startsWith(name, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString TEZERSettingsStorage::Read(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? QString() : FList[i].mid(name.size() + 1);
}

void TEZERSettingsStorage::Write(const QString& name, const QString& value)
{
    const int i = IndexOf(name);
    if (value.isEmpty()) {
        if (i >= 0)
            FList.removeAt(i);
    } else if (i >= 0) {
        FList[i] = name + "=" + value;
    } else {
        FList.append(name + "=" + value);
    }
}
