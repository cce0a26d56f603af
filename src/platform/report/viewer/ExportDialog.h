#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QDialogButtonBox;

namespace lw::report {

// The export dialog: the format (PDF) and the destination file. Its widgets carry
// object names ("format", "file") for the tests' scripts.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* parent = nullptr);

    QString FileName() const;

private:
    void UpdateState();

    QComboBox* FFormat;
    QLineEdit* FFile;
    QDialogButtonBox* FButtons;
};

}  // namespace lw::report
