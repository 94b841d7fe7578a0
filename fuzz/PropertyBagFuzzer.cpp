// The property-bag loader of the controls (the file form of a control's
// saved properties, fonts included). A bag that loads must save as bytes
// that load back to the same values and save as the same bytes.
#include <QFont>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/FilePropertyBag.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  MemoryPropertyBag loaded;
  try {
    parsePropertyBag(bytes, QStringLiteral("input"), loaded);
  } catch (const AutomationError&) {
    return 0;
  }
  const QByteArray saved = serializePropertyBag(loaded);
  MemoryPropertyBag again;
  try {
    parsePropertyBag(saved, QStringLiteral("saved"), again);
  } catch (const AutomationError& e) {
    fprintf(stderr, "a loaded bag saved as a file that does not load: %s\n%s\n",
            e.description().toUtf8().constData(), saved.constData());
    std::abort();
  }
  if (again.Names() != loaded.Names()) std::abort();
  for (const QString& name : loaded.Names()) {
    if (again.ReadProperty(name) != loaded.ReadProperty(name)) {
      fprintf(stderr, "\"%s\" changed on the way through the file:\n%s\n", name.toUtf8().constData(),
              saved.constData());
      std::abort();
    }
  }
  if (serializePropertyBag(again) != saved) std::abort();
  return 0;
}
