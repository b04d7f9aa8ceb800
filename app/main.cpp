// rv520-editor: the tuner document editor.
#include <QApplication>

#include "app/application.h"
#include "app/form1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  PrepareApplication();
  // Desktops find the icon and the menu entry through the desktop file.
  QGuiApplication::setDesktopFileName(QStringLiteral("rv520-editor"));
  Form1 form1(QApplication::arguments().mid(1));
  form1.show();
  QApplication::exec();
  return 0;
}
