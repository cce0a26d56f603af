/*
 * Builds the widgets that the print and export dialogs share. The dialog is their parent, so Qt
 * deletes them with it.
 */
#include "platform/report/viewer/PdfFileRow.h"

#include "platform/ui/app/ModalRunner.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lw::report {

QHBoxLayout* NewPdfFileRow(QDialog* dialog, const QString& title, QLineEdit*& edit)
{
    edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("file"));
    auto* browse = new QPushButton(QDialog::tr("Browse..."), dialog);
    // The row has no parent yet; the caller's form layout takes it over in addRow.
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    // The handler keeps its own copy of the edit pointer, and the connection goes away with the
    // dialog, its context object.
    QObject::connect(browse, &QPushButton::clicked, dialog, [dialog, title, file = edit] {
        QFileDialog chooser(dialog, title, file->text(), QDialog::tr("PDF files (*.pdf)"));
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        // A name chosen as "invoice" comes back as "invoice.pdf"; a name typed straight into the
        // edit does not pass through here and stays as typed.
        chooser.setDefaultSuffix(QStringLiteral("pdf"));
        if (lw::ui::ModalRunner::Exec(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
            file->setText(chooser.selectedFiles().first());
    });
    return row;
}

QDialogButtonBox* NewOkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace lw::report
