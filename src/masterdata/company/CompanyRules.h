#pragma once

#include "masterdata/lists/TermsRules.h"

#include <QSize>
#include <QString>
#include <QVector>
#include <optional>

// The company set-up windows' decisions over plain values (widget-free).

struct TCompanyValues {
    QString Name, Email;
    bool BillState = false, ShipState = false, BillCountry = false, ShipCountry = false;
};
// The first of the company editor's six checks that refuses the values; none when they can be saved.
std::optional<TRefusal> CheckCompany(const TCompanyValues& values);
// A stored company whose trimmed name changed moves its settings key to the new name.
bool RenamesSettings(const QString& storedName, const QString& newName);

// The logo area and the size a picture is shown at in it: unchanged when it fits, else
// scaled by the smaller of the two ratios, each side rounded.
inline constexpr QSize LogoArea{205, 65};
QSize FitPicture(QSize picture, QSize area = LogoArea);

// A numbering generator as the options window edits it.
struct TGeneratorValues {
    QString Name, Mask;
    int Value = 1;
};
// The first of the generators (in order) whose code would be longer than 64 characters;
// none when all pass.
std::optional<int> FirstTooLongGenerator(const QVector<TGeneratorValues>& generators);
inline const QString TooLongCode = QStringLiteral("The generated code length can't be more than 64 characters.");
inline const QString NoWorkingCompany = QStringLiteral("Can't save changes - no working company is selected!");
// The refusal of the options window's OK: no working company first, then a generator
// changed in this run that makes too long a code (index into changed, to be shown).
struct TOptionsRefusal {
    QString Text;
    int Generator = -1;
};
std::optional<TOptionsRefusal> CheckOptions(bool hasWorkingCompany, bool fullMode, const QVector<TGeneratorValues>& changed);

// A list colour as stored (red in the lowest byte) and its default.
inline constexpr int DefaultColor1 = 16772829;   // hex FFEEDD
inline constexpr int DefaultColor2 = 14548479;   // hex DDFDFF
// The colour read from the user's value, else the server's, else the default.
int ListColor(const QString& userValue, const QString& serverValue, int defaultColor);
