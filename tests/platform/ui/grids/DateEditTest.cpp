// The date box as a user types into it: the locale's order, every part taking
// digits, and an impossible date refused with the typed text kept.
#include "platform/ui/widgets/DateEdit.h"
#include "support/core/TestDoubles.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using lw::test::Boxes;

TEST(DateEdit, ATypedDateIsTakenInTheLocalesOrderAndAnImpossibleOneIsRefusedKeepingTheText)
{
    struct Case {
        QLocale Locale;
        const char* Format;
        const char* Typed;        // 11/15/2026 in the locale's order
        const char* Impossible;   // February 31
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "MM/dd/yyyy", "11/15/2026", "02/31/2026"},
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy", "15.11.2026", "31.02.2026"},
    };
    const QLocale previous;
    for (const Case& c : cases) {
        QLocale::setDefault(c.Locale);
        const std::string where = c.Locale.name().toStdString();
        QDialog dialog;
        auto* edit = new lw::ui::DateEdit(&dialog);
        auto* next = new QLineEdit(&dialog);
        const size_t before = Boxes().Shown().size();
        QList<QDate> changes;
        QObject::connect(edit, &lw::ui::DateEdit::dateChanged, [&](const QDate& date) { changes << date; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(lw::ui::DateEdit::DateFormat(), QLatin1String(c.Format)) << where;

        // The box's month is December: the typed one replaces it, digit by digit.
        edit->setDate(QDate(2026, 12, 15));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QLatin1String(c.Typed));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->date(), QDate(2026, 11, 15)) << where;
        EXPECT_EQ(edit->Value(), lw::DateToSerial(QDate(2026, 11, 15))) << where;
        EXPECT_EQ(edit->text(), QLatin1String(c.Typed)) << where;
        EXPECT_TRUE(next->hasFocus()) << where;
        EXPECT_EQ(Boxes().Shown().size(), before) << where;
        EXPECT_EQ(changes.value(changes.size() - 1), QDate(2026, 11, 15)) << where;

        // Entered by Tab, the typed date replaces the whole text; February 31 is refused.
        QTest::keyClick(next, Qt::Key_Backtab);
        ASSERT_TRUE(edit->hasFocus()) << where;
        QTest::keyClicks(edit, QLatin1String(c.Impossible));
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_EQ(Boxes().Shown().size(), before + 1) << where;
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning")) << where;
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please, enter the correct date.")) << where;
        EXPECT_EQ(edit->text(), QLatin1String(c.Impossible)) << where;
        EXPECT_TRUE(edit->hasFocus()) << where;
        EXPECT_EQ(edit->date(), QDate(2026, 11, 15)) << where;
        // Enter refuses it too, and the window's default button does not get it.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Boxes().Shown().size(), before + 2) << where;
        EXPECT_TRUE(dialog.isVisible()) << where;

        // A blank box is no date.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->Value(), 0) << where;
        EXPECT_EQ(Boxes().Shown().size(), before + 2) << where;
    }
    QLocale::setDefault(previous);
}

// Squeezed by its window to the least width, the box still shows the whole date beside
// its calendar button, in every locale's order.
TEST(DateEdit, AWindowAtItsLeastWidthShowsTheWholeDate)
{
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        QLocale::setDefault(locale);
        const std::string where = locale.name().toStdString();
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        auto* wide = new QLineEdit(&dialog);
        auto* edit = new lw::ui::DateEdit(&dialog);
        grid->addWidget(new QLabel(QStringLiteral("Pay to the Order Of:"), &dialog), 0, 0);
        grid->addWidget(wide, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Date:"), &dialog), 0, 2);
        grid->addWidget(edit, 0, 3);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(3, 2);
        edit->setDate(QDate(2026, 12, 28));
        dialog.resize(1, dialog.sizeHint().height());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        // A text wider than the box scrolls: from its start to its end the cursor then moves less than the text is wide.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        edit->grab();   // the box scrolls its text as it paints
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        QTest::keyClick(edit, Qt::Key_End);
        edit->grab();
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_GE(end - start, edit->fontMetrics().horizontalAdvance(edit->text()) - 1) << where << " " << edit->text().toStdString();
    }
    QLocale::setDefault(previous);
}
