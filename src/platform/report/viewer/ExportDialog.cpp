#include "platform/report/viewer/ExportDialog.h"

#include "platform/ui/app/ModalRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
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
    FFile = new QLineEdit(this);
    FFile->setObjectName(QStringLiteral("file"));
    auto* browse = new QPushButton(tr("Browse..."), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FFile);
    fileRow->addWidget(browse);
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Format:"), FFormat);
    form->addRow(tr("Destination:"), fileRow);
    form->addRow(FButtons);
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
    connect(FFile, &QLineEdit::textChanged, this, &ExportDialog::UpdateState);
    UpdateState();
}

QString ExportDialog::FileName() const
{
    return FFile->text().trimmed();
}

void ExportDialog::UpdateState()
{
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!FileName().isEmpty());
}

void ExportDialog::Browse()
{
    QFileDialog dialog(this, tr("Export"), FFile->text(), tr("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (lw::ui::ModalRunner::Exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        FFile->setText(dialog.selectedFiles().first());
}

}  // namespace lw::report
