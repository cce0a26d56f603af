#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <clocale>

namespace lw::test {

// The user's locale for one scope, by its POSIX name ("de_DE.UTF-8", "C.UTF-8"): sets LANG,
// the C library's locale when the system has it, and Qt's default locale; restores all three.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
        : FLang(qgetenv("LANG")), FHadLang(qEnvironmentVariableIsSet("LANG")), FCLocale(std::setlocale(LC_ALL, nullptr))
    {
        qputenv("LANG", name);
        std::setlocale(LC_ALL, name);   // only C.UTF-8 may be installed: Qt's locale is the one the program reads
        const QString posix = QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0);
        QLocale::setDefault(posix == QLatin1String("C") ? QLocale::c() : QLocale(posix));
    }
    ~ScopedLocale()
    {
        QLocale::setDefault(FQLocale);
        std::setlocale(LC_ALL, FCLocale.constData());
        if (FHadLang)
            qputenv("LANG", FLang);
        else
            qunsetenv("LANG");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QByteArray FLang;
    bool FHadLang;
    QByteArray FCLocale;
    QLocale FQLocale;
};

// The locales the money windows are tried in.
inline constexpr const char* MoneyLocales[] = {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8"};

}  // namespace lw::test
