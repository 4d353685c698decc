// The yardstick of the start-up benchmark: the least Qt window a user would call a program, a
// label, an edit and a button, so that loading Qt, the platform plugin and the fonts count here as
// they do in the calculators.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up baseline"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Temperature (\u00B0C)")));
    layout->addWidget(new QLineEdit(QStringLiteral("40")));
    layout->addWidget(new QPushButton(QStringLiteral("&Calculate")));
    window.show();
    return application.exec();
}
