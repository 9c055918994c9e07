// The reference of the cold-start benchmark: the least a Qt Widgets program does to show
// something, one label in a window of the app's size, timed by the same probe as the app.
#include "FirstFrameProbe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    auto* label = new QLabel(QStringLiteral("登录"), &window);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    new FirstFrameProbe([] { return true; }, &app);
    window.show();
    return QApplication::exec();
}
