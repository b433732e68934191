/*
 * Opens an empty titled 133 by 400 window and runs Qt's event loop until it ends.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(133, 400);
    window.show();
    return app.exec();
}
