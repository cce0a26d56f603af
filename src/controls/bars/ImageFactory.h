#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// Maps picture names ("IMG_ID_REPORT", or a class name such as "CDEInvoice") to indexes
// of the main window's navigator image list, so navigator files and editors name a
// picture instead of a number. One instance for the process.
class TImageFactory {
public:
    static TImageFactory& Instance();

    // Keeps the list (not owned) and refills the name table.
    void FillImageList(const QList<QIcon>* imageList);
    const QList<QIcon>* ImageList() const { return FImageList; }
    // The index of the first entry equal to the name (exact case); 0 when none.
    int GetImageIndex(const QString& name) const;

private:
    const QList<QIcon>* FImageList = nullptr;
    std::vector<std::pair<QString, int>> FNames;   // in insertion order, not sorted
};
