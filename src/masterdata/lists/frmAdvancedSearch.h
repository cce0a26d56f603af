#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;

// "Advanced Search": the classes of the installation's class package, a field of the
// chosen class and a condition. It searches nothing yet: "Find" has no action and
// both lists stay empty.
class TfrmAdvancedSearch : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAdvancedSearch(QWidget* owner);
    ~TfrmAdvancedSearch() override;

    // The package whose classes are offered: the install key's "SearchPackage", by
    // default "Ledgerwick".
    static QString PackageName();
    // The collection filter selecting the package of that name.
    static QString PackageFilter(const QString& name);

    void cbObjectListChange();

    QLabel* Label1;
    TEZComboBoxEx* cbObjectList;
    QLabel* Label4;
    QListWidget* lbCrireria;
    QPushButton* bntFind;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    TEZComboBoxEx* cbFieldList;
    QLabel* Label3;
    QComboBox* cbCondition;
    QTreeWidget* lvList;

private:
    std::unique_ptr<TEzAggregableObjectCollection> FPackages;
};
