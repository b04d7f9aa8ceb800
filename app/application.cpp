#include "app/application.h"

#include <QFont>

#include <clocale>

void PrepareApplication() {
  // The toolkit takes the whole locale from the environment; printf and scanf
  // must keep reading and writing "440.0", never "440,0".
  std::setlocale(LC_NUMERIC, "C");
  // The design's dialog font, by its metric-compatible stand-in.
  QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"));
}
