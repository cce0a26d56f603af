/*
 * Builds the export form and keeps OK disabled while the destination is blank, so the user cannot
 * accept the dialog without a file name.
 */
#include "platform/report/viewer/ExportDialog.h"

#include "platform/report/viewer/PdfFileRow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lw::report {

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Export"));
    FFormat = new QComboBox(this);
    FFormat->setObjectName(QStringLiteral("format"));
    FFormat->addItem(tr("PDF"));
    QHBoxLayout* fileRow = NewPdfFileRow(this, tr("Export"), FFile);
    FButtons = NewOkCancel(this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Format:"), FFormat);
    form->addRow(tr("Destination:"), fileRow);
    form->addRow(FButtons);
    connect(FFile, &QLineEdit::textChanged, this, &ExportDialog::UpdateState);
    // textChanged fires only on a change, so the first state, an empty edit with OK off, has to be
    // set here.
    UpdateState();
}

QString ExportDialog::FileName() const
{
    // Trimming also serves UpdateState: a name of blanks alone counts as empty.
    return FFile->text().trimmed();
}

void ExportDialog::UpdateState()
{
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!FileName().isEmpty());
}

}  // namespace lw::report
