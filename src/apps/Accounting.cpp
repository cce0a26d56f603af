#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ledgerwick"));
    window.show();
    return app.exec();
}
