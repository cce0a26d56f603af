#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// The company logo's editor: loads a picture file, pastes the clipboard's picture or
// clears it; the picture is fitted into the 205 x 65 logo area.
class TfrmImageEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageEditor(QWidget* owner);
    ~TfrmImageEditor() override;

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return FPicture; }

    // Reads the file by its extension (bmp, jpg/jpeg, gif; ico reads nothing) and fits it;
    // raises "Unknown picture file extension (.<ext>)" or the decoder's error, the picture kept.
    void LoadFile(const QString& fileName);
    void Paste();
    void Clear();

private:
    void LoadClicked();
    void Fit(const QImage& image);
    void Show();

    QLabel* EditImage;
    QPushButton* btnLoad;
    QPushButton* btnClip;
    QPushButton* btnClear;
    QPushButton* btnOK;
    QPushButton* BtnCancel;
    QImage FPicture;
};
