/*
 * Builds a condition fragment and a sort text from what the user picks in the dialog. Choosing a
 * field switches the stacked value editors and reloads the conditions; Current then packs field,
 * condition and value into one input for TCustomFilterBuilder, which gives back either a line or
 * the text of a refusal. With the multiple box ticked, built lines gather in FFragmentLines and in
 * the list widget, two sequences that must keep the same rows. The results are stored only in
 * done, after its checks pass, so they are to be read once the dialog has been accepted.
 */
#include "reports/filters/frmCustomFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/DateTime.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/FilterCombos.h"
#include "reports/filters/FilterForm.h"
#include "reports/filters/frmSimpleFilter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>
#include <cmath>

namespace {

// The chosen object's display text: its representation, else the item as drawn.
QString DisplayText(const TEZComboBoxEx* combo)
{
    // Null means that nothing is chosen; the display text then stays empty and the current index
    // is not used.
    TEzAggregableObject* chosen = combo->GetSelectedObject();
    if (!chosen)
        return QString();
    const QString text = GetRepresentation(chosen);
    return text.isEmpty() ? combo->DelimitedText(combo->currentIndex()) : text;
}

// An entry joined by AND or OR shows its joining word in blue (yellow when selected).
class TMultiFilterDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // lbMultiFilterDrawItem
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        // The font and pen set below are undone by restore, since the view goes on to paint other
        // rows with the same painter.
        painter->save();
        // The base paint is not called, so the background, selected or not, has to be filled here.
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setFont(option.font);
        const QString text = index.data().toString();
        const QColor textColor = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        QRect rect = option.rect.adjusted(2, 0, 0, 0);
        // OR is looked for only when the text holds no AND.
        qsizetype join = text.indexOf(QLatin1String("AND"));
        if (join < 0)
            join = text.indexOf(QLatin1String("OR"));
        QString rest = text;
        // A word counts as the joining word only at index 1, after a single leading character;
        // elsewhere it belongs to the entry's own text. The head is four characters in both cases:
        // " AND x" splits into " AND" and " x", " OR x" into " OR " and "x".
        if (join == 1) {
            const QString head = text.left(4);
            painter->setPen(selected ? QColor(Qt::yellow) : QColor(Qt::blue));
            painter->drawText(rect, flags, head);
            // The rest starts where the head ends, measured in the font it was drawn with, so both
            // parts read as one line.
            rect.setLeft(rect.left() + option.fontMetrics.horizontalAdvance(head));
            rest = text.mid(4);
        }
        painter->setPen(textColor);
        painter->drawText(rect, flags, rest);
        painter->restore();
    }
};

}  // namespace

// Builds the controls, connects them, brings them to their starting state and only then restores
// the form state and fills the lookups. The slots use nearly all the controls, so the connections
// must stay below the creation of the last one.
TfrmCustomFilter::TfrmCustomFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCustomFilter"));
    setWindowTitle(QStringLiteral("Custom Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    gbCondition = new QGroupBox(QStringLiteral("Show those records where:"), this);
    auto* conditionGrid = new QGridLayout(gbCondition);
    cbField = new QComboBox(gbCondition);
    cbField->setObjectName(QStringLiteral("cbField"));
    cbField->addItems(TCustomFilterBuilder::FieldCaptions());
    cbField->setCurrentIndex(-1);
    cbCondition = new QComboBox(gbCondition);
    cbCondition->setObjectName(QStringLiteral("cbCondition"));
    cbCondition->setMaxVisibleItems(9);
    pnlValue = new QStackedWidget(gbCondition);
    pnlValue->setObjectName(QStringLiteral("pnlValue"));
    // This blank page takes index 0, which shifts each editor by one: row n of cbField belongs to
    // page n + 1. An editor added or moved below must keep that order, or a field shows another
    // field's editor.
    pnlValue->addWidget(new QWidget(pnlValue));   // no field chosen
    edtDate = new lw::ui::DateEdit(pnlValue);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    cbPerson = new TEZComboBoxEx(pnlValue);
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    cbAccount = new TEZComboBoxEx(pnlValue);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    edtDebit = new lw::ui::CurrencyEdit(pnlValue);
    edtDebit->setObjectName(QStringLiteral("edtDebit"));
    edtDebit->setMaxLength(10);
    edtCredit = new lw::ui::CurrencyEdit(pnlValue);
    edtCredit->setObjectName(QStringLiteral("edtCredit"));
    edtCheckNo = new QLineEdit(pnlValue);
    edtCheckNo->setObjectName(QStringLiteral("edtCheckNo"));
    edtRef = new QLineEdit(pnlValue);
    edtRef->setObjectName(QStringLiteral("edtRef"));
    edtEntryNo = new QLineEdit(pnlValue);
    edtEntryNo->setObjectName(QStringLiteral("edtEntryNo"));
    cbEffAccount = new TEZComboBoxEx(pnlValue);
    cbEffAccount->setObjectName(QStringLiteral("cbEffAccount"));
    cbOperType = new TEZComboBoxEx(pnlValue);
    cbOperType->setObjectName(QStringLiteral("cbOperType"));
    // In the order of the fields.
    for (QWidget* editor : std::initializer_list<QWidget*>{edtDate, cbPerson, cbAccount, edtDebit, edtCredit, edtCheckNo, edtRef,
                                                           edtEntryNo, cbEffAccount, cbOperType})
        pnlValue->addWidget(editor);
    // The buddy lets a label's mnemonic, where it has one, move the focus to its control.
    const auto label = [](const QString& text, QWidget* buddy, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };
    conditionGrid->addWidget(label(QStringLiteral("Field:"), cbField, gbCondition), 0, 0);
    conditionGrid->addWidget(cbField, 0, 1);
    conditionGrid->addWidget(label(QStringLiteral("Condition:"), cbCondition, gbCondition), 1, 0);
    conditionGrid->addWidget(cbCondition, 1, 1);
    conditionGrid->addWidget(new QLabel(QStringLiteral("Value:"), gbCondition), 2, 0);
    conditionGrid->addWidget(pnlValue, 2, 1);
    conditionGrid->setColumnStretch(1, 1);
    pnlValue->setMinimumWidth(320);
    pnlValue->setFixedHeight(cbField->sizeHint().height() + 4);

    // The leading blanks in the title leave room for the check box, which is in no layout and is
    // laid over the caption by PlaceHeadingBoxes.
    gbMultiple = new QGroupBox(QStringLiteral("      Multiple condition:"), this);
    cbxMultiple = new QCheckBox(gbMultiple);
    cbxMultiple->setObjectName(QStringLiteral("cbxMultiple"));
    cbxMultiple->setAccessibleName(QStringLiteral("Multiple condition"));
    rbAnd = new QRadioButton(QStringLiteral("&AND"), gbMultiple);
    rbAnd->setObjectName(QStringLiteral("rbAnd"));
    // Radio buttons exclude each other within one parent, so AND/OR in gbMultiple and the sort
    // direction in gbSort are independent choices.
    rbAnd->setChecked(true);
    rbOr = new QRadioButton(QStringLiteral("&OR"), gbMultiple);
    rbOr->setObjectName(QStringLiteral("rbOr"));
    btnAdd = new QPushButton(QStringLiteral("A&dd "), gbMultiple);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove = new QPushButton(QStringLiteral("&Remove"), gbMultiple);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    lbMultiFilter = new QListWidget(gbMultiple);
    lbMultiFilter->setObjectName(QStringLiteral("lbMultiFilter"));
    // setItemDelegate does not take ownership, so the list is also made the delegate's parent,
    // which deletes it.
    lbMultiFilter->setItemDelegate(new TMultiFilterDelegate(lbMultiFilter));
    lbMultiFilter->setMinimumHeight(110);
    auto* multipleRow = new QHBoxLayout(gbMultiple);
    multipleRow->addWidget(lbMultiFilter, 1);
    auto* multipleButtons = new QVBoxLayout;
    multipleButtons->addWidget(rbAnd);
    multipleButtons->addWidget(rbOr);
    multipleButtons->addWidget(btnAdd);
    multipleButtons->addWidget(btnRemove);
    multipleButtons->addStretch();
    multipleRow->addLayout(multipleButtons);

    gbSort = new QGroupBox(QStringLiteral("      Sort:"), this);
    cbxSort = new QCheckBox(gbSort);
    cbxSort->setObjectName(QStringLiteral("cbxSort"));
    cbxSort->setAccessibleName(QStringLiteral("Sort"));
    cbSortField = new QComboBox(gbSort);
    cbSortField->setObjectName(QStringLiteral("cbSortField"));
    cbSortField->addItems(TCustomFilterBuilder::FieldCaptions());
    cbSortField->setCurrentIndex(-1);
    rbAscending = new QRadioButton(QStringLiteral("Ascending"), gbSort);
    rbAscending->setObjectName(QStringLiteral("rbAscending"));
    rbAscending->setChecked(true);
    rbDescending = new QRadioButton(QStringLiteral("Descending"), gbSort);
    rbDescending->setObjectName(QStringLiteral("rbDescending"));
    auto* sortRow = new QHBoxLayout(gbSort);
    sortRow->addWidget(label(QStringLiteral("By:"), cbSortField, gbSort));
    sortRow->addWidget(cbSortField, 1);
    sortRow->addWidget(rbAscending);
    sortRow->addWidget(rbDescending);
    // The groups are watched for resizing because the style may then move the captions under the
    // check boxes.
    for (QGroupBox* group : {gbMultiple, gbSort})
        group->installEventFilter(this);

    QHBoxLayout* buttons = MakeFilterButtons(this, QStringLiteral("&Cancel"), btnSetFilter, btnRemoveFilter, btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbCondition);
    layout->addWidget(gbMultiple, 1);
    layout->addWidget(gbSort);
    layout->addLayout(buttons);
    resize(520, 440);

    connect(cbField, &QComboBox::currentIndexChanged, this, &TfrmCustomFilter::cbFieldChange);
    connect(cbxMultiple, &QCheckBox::toggled, this, &TfrmCustomFilter::cbxMultipleClick);
    connect(cbxSort, &QCheckBox::toggled, this, &TfrmCustomFilter::cbxSortClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmCustomFilter::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmCustomFilter::btnRemoveClick);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmCustomFilter::btnRemoveFilterClick);
    connect(btnSetFilter, &QPushButton::clicked, this, &QDialog::accept);
    // The signals fire only on a change, and the starting states were set before the connections.
    // These calls show the blank page, leave the condition list empty and disable the controls of
    // both unticked groups.
    cbFieldChange();
    cbxMultipleClick();
    cbxSortClick();

    // FormCreate
    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(this);
    // Set after RestoreFormState, so the dialog opens with today's date and no amounts, whatever
    // that call put into these edits. The floor keeps the whole day and drops any time of day.
    edtDate->SetValue(std::floor(lw::Today()));
    edtDebit->SetValue(TfrmSimpleFilter::NoAmount);
    edtCredit->SetValue(TfrmSimpleFilter::NoAmount);
    SetupFilterAccountCombo(cbAccount, false);
    SetupFilterAccountCombo(cbEffAccount, false);
    SetupFilterPersonCombo(cbPerson, false);
    SetupFilterSourceCombo(cbOperType, false);
    LoadFilterCombos(manage, cbAccount, cbEffAccount, cbPerson, cbOperType);
}

// The controls can still be read here, as the base class deletes the children only after this body
// has run.
TfrmCustomFilter::~TfrmCustomFilter()
{
    // FormDestroy
    if (Manage())
        Manage()->SaveFormState(this);
}

// Brings the value editor and the condition list in line with the field. The list is rebuilt on
// each change because a condition is kept by its index, which has meaning only within the list of
// its own field. With no field the index is -1, which gives the blank page 0 and no conditions;
// row 3 gives page 4, the debit edit.
void TfrmCustomFilter::cbFieldChange()
{
    const int field = cbField->currentIndex();
    pnlValue->setCurrentIndex(field + 1);
    cbCondition->clear();
    if (field >= 0)
        cbCondition->addItems(TCustomFilterBuilder::ConditionsOf(field));
    // Adding items to an empty combo selects the first one, so the selection is taken back and the
    // user has to choose a condition.
    cbCondition->setCurrentIndex(-1);
}

// Only enables or disables the controls. Entries already listed stay when the box is unticked, but
// done makes the fragment from them only while it is ticked.
void TfrmCustomFilter::cbxMultipleClick()
{
    const bool on = cbxMultiple->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{rbAnd, rbOr, btnAdd, btnRemove, lbMultiFilter})
        control->setEnabled(on);
}

void TfrmCustomFilter::cbxSortClick()
{
    const bool on = cbxSort->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{cbSortField, rbAscending, rbDescending})
        control->setEnabled(on);
    // The label is kept in no field, so it is found among the group's children.
    for (QLabel* byLabel : gbSort->findChildren<QLabel*>())
        byLabel->setEnabled(on);
}

// Gathers the raw input without judging it: an unchosen field or condition goes out as -1, and
// Build decides whether to refuse. Only the editor of the chosen field is read, so values left in
// the others have no effect.
TCustomFilterBuilder::TInput TfrmCustomFilter::Current() const
{
    TCustomFilterBuilder::TInput input;
    input.Field = cbField->currentIndex();
    input.Condition = cbCondition->currentIndex();
    // A combo gives two things, the value for the condition and the readable text for the list;
    // the other editors fill in the value alone.
    const auto chosen = [&](const TEZComboBoxEx* combo) {
        input.Value = GetComboValue(combo);
        input.Display = DisplayText(combo);
    };
    switch (input.Field) {
    case TCustomFilterBuilder::fEntryDate: input.Value = Variant::FromDate(edtDate->Value()); break;
    case TCustomFilterBuilder::fName: chosen(cbPerson); break;
    case TCustomFilterBuilder::fAccountNo: chosen(cbAccount); break;
    // The amounts are passed on as typed text, not as currency numbers.
    case TCustomFilterBuilder::fDebitAmt: input.Value = edtDebit->text(); break;
    case TCustomFilterBuilder::fCreditAmt: input.Value = edtCredit->text(); break;
    case TCustomFilterBuilder::fCheckNumber: input.Value = edtCheckNo->text(); break;
    case TCustomFilterBuilder::fReferenceNumber: input.Value = edtRef->text(); break;
    case TCustomFilterBuilder::fEntryNo: input.Value = edtEntryNo->text(); break;
    case TCustomFilterBuilder::fEffAccountNo: chosen(cbEffAccount); break;
    case TCustomFilterBuilder::fSource: chosen(cbOperType); break;
    default: break;
    }
    return input;
}

void TfrmCustomFilter::Warn(const QString& text)
{
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), text, mtWarning, mbOK, std::nullopt, this);
}

// Builds a line from the current choices and appends it to both the fragment lines and the visible
// list. On a refusal neither is touched, so their rows still match.
void TfrmCustomFilter::btnAddClick()
{
    TCustomFilterBuilder::TLine line;
    if (const std::optional<QString> refusal = TCustomFilterBuilder::Build(Current(), line)) {
        Warn(*refusal);
        return;
    }
    // The first entry has nothing before it and stays bare; each later one is joined to what
    // precedes it. With one line present and rbOr checked, the second goes through Joined with
    // true.
    if (!FFragmentLines.isEmpty())
        line = TCustomFilterBuilder::Joined(line, rbOr->isChecked());
    FFragmentLines << line.Fragment;
    lbMultiFilter->addItem(line.Shown);
}

// Removes the selected entry from both lists at the same row. Nothing happens without a selection,
// or for the first entry while others follow: the second carries a joining word and cannot open
// the list. Of three entries, the last two can go in either order, the first only when it is
// alone.
void TfrmCustomFilter::btnRemoveClick()
{
    const int row = lbMultiFilter->currentRow();
    if (row < 0 || row >= FFragmentLines.size() || (row == 0 && FFragmentLines.size() > 1))
        return;
    FFragmentLines.removeAt(row);
    // takeItem hands the item over to the caller, hence the delete.
    delete lbMultiFilter->takeItem(row);
}

// Puts the controls back to their unchosen state. The stored fragment and sort text are not
// touched; they change only when done accepts.
void TfrmCustomFilter::btnRemoveFilterClick()
{
    // When a field was chosen, this also runs cbFieldChange, which empties the condition list.
    cbField->setCurrentIndex(-1);
    cbCondition->setCurrentIndex(-1);
    edtDate->SetValue(std::floor(lw::Today()));
    for (TEZComboBoxEx* combo : {cbPerson, cbAccount, cbEffAccount, cbOperType})
        combo->setCurrentIndex(-1);
    edtDebit->SetValue(TfrmSimpleFilter::NoAmount);
    edtCredit->SetValue(TfrmSimpleFilter::NoAmount);
    edtCheckNo->clear();
    edtRef->clear();
    edtEntryNo->clear();
    cbxMultiple->setChecked(false);
    cbxSort->setChecked(false);
    rbAscending->setChecked(true);
    cbSortField->setCurrentIndex(-1);
    // The visible list and the fragment lines must be emptied together, because rows are matched
    // by index.
    lbMultiFilter->clear();
    FFragmentLines.clear();
}

// Tells done whether the fragment may stay empty without asking Build. The date is left out of the
// test, since its edit starts at today's date and so proves no choice. A ticked sort box or a
// listed entry does count as a choice.
bool TfrmCustomFilter::NothingChosen() const
{
    for (const TEZComboBoxEx* combo : {cbPerson, cbAccount, cbEffAccount, cbOperType})
        if (!GetComboValue(combo).IsEmptyOrNull())
            return false;
    return cbField->currentIndex() < 0 && cbCondition->currentIndex() < 0 && edtDebit->Value() == TfrmSimpleFilter::NoAmount
           && edtCredit->Value() == TfrmSimpleFilter::NoAmount && edtCheckNo->text().isEmpty() && edtRef->text().isEmpty()
           && edtEntryNo->text().isEmpty() && !cbxSort->isChecked() && FFragmentLines.isEmpty();
}

// Accept and reject both end here, so this is the one place to hold the dialog open: returning
// without calling the base leaves it on screen. Any result other than Accepted closes at once,
// with no checks and with the earlier fragment and sort text kept.
void TfrmCustomFilter::done(int result)
{
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // FormCloseQuery
    if (cbxMultiple->isChecked() && FFragmentLines.isEmpty()) {
        Warn(QStringLiteral("You should add conditions in multiple filter."));
        return;
    }
    // Built in a local and stored after the last possible refusal, so a refused OK leaves the
    // previous results whole.
    QString fragment;
    if (!NothingChosen()) {
        // In multiple mode only the listed entries count; a condition still standing in the
        // editors but not added is left out.
        if (cbxMultiple->isChecked()) {
            fragment = TCustomFilterBuilder::MultipleFragment(FFragmentLines);
        } else {
            TCustomFilterBuilder::TLine line;
            if (const std::optional<QString> refusal = TCustomFilterBuilder::Build(Current(), line)) {
                Warn(*refusal);
                return;
            }
            fragment = TCustomFilterBuilder::SingleFragment(line.Fragment);
        }
    }
    FFragment = fragment;
    FSortText = TCustomFilterBuilder::SortText(cbxSort->isChecked(), cbSortField->currentIndex(), rbDescending->isChecked());
    QDialog::done(result);
}

// Centres the dialog at each showing. The dialog's own centre is subtracted because move sets the
// top left corner: on an available area of 1920 by 1040 at the origin, a 520 by 440 dialog goes to
// 959 - 259 = 700 and 519 - 219 = 300.
void TfrmCustomFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    PlaceHeadingBoxes();
}

// Only a resize matters: the check boxes are children of their groups and follow a plain move by
// themselves. The event is passed on, so the group still handles it.
bool TfrmCustomFilter::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == gbMultiple || watched == gbSort) && event->type() == QEvent::Resize)
        PlaceHeadingBoxes();
    return QDialog::eventFilter(watched, event);
}

// Asks the style where each group draws its caption and lays the check box over the start of it.
// The option is filled by hand because QGroupBox keeps its own initStyleOption protected; its
// title and alignment must match the group's, or the caption is computed elsewhere.
void TfrmCustomFilter::PlaceHeadingBoxes()
{
    const std::pair<QGroupBox*, QCheckBox*> headed[] = {{gbMultiple, cbxMultiple}, {gbSort, cbxSort}};
    for (const auto& [group, box] : headed) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = group->alignment();
        const QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QSize size = box->sizeHint();
        // Centres the box on the caption's middle line: with the middle at 9 and a height of 15,
        // the top is 9 - 7 = 2.
        box->setGeometry(caption.left(), caption.center().y() - size.height() / 2, size.width(), size.height());
        box->raise();
    }
}
