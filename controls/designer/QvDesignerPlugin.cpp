/*
 * Describes the two list controls to Qt Designer. The plugin's constructor builds one entry per
 * control, and each entry carries its texts, a picture number and a factory. Designer gets the
 * entries through customWidgets, then asks each for its icon and form markup and calls
 * createWidget, which runs the factory.
 */
#include "QvDesignerPlugin.h"

#include <QIcon>
#include <QPixmap>

#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "ToolboxBitmaps.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {

QvDesignerWidget::QvDesignerWidget(QString className, QString header, QString toolTip, int toolboxBitmap,
                                   Factory factory, QObject* parent)
    : QObject(parent),
      className_(std::move(className)),
      header_(std::move(header)),
      toolTip_(std::move(toolTip)),
      toolboxBitmap_(toolboxBitmap),
      factory_(std::move(factory)) {}

QIcon QvDesignerWidget::icon() const { return QIcon(QPixmap::fromImage(toolboxBitmap(toolboxBitmap_))); }

QString QvDesignerWidget::domXml() const {
  // The object name a new control gets on the form: the class name without
  // its namespace, numbered by Designer.
  QString objectName = className_.section(QStringLiteral("::"), -1);
  // Indexing needs a non-empty class name. "velmora::QvComboBox" is cut to "QvComboBox" and
  // becomes "qvComboBox".
  objectName[0] = objectName[0].toLower();
  return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>").arg(className_, objectName);
}

QvDesignerPlugin::QvDesignerPlugin(QObject* parent) : QObject(parent) {
  // The plugin is the parent and so owns the entry; the list holds bare pointers. Insertion order
  // is what customWidgets returns, and the plugin test relies on it.
  widgets_ << new QvDesignerWidget(
      QStringLiteral("velmora::QvComboBox"), QStringLiteral("QvMultiColumn/QvComboBox.h"),
      QStringLiteral("Multi-column combo box"), kComboBoxToolboxBitmap,
      [](QWidget* parent) { return new QvComboBox(parent); }, this);
  widgets_ << new QvDesignerWidget(
      QStringLiteral("velmora::QvListBox"), QStringLiteral("QvMultiColumn/QvListBox.h"),
      QStringLiteral("Multi-column list box"), kListBoxToolboxBitmap,
      [](QWidget* parent) { return new QvListBox(parent); }, this);
}

}  // namespace velmora
