// The Designer plugin loads as a plugin and makes both controls, with their
// toolbox pictures and the markup Designer puts on a new form.
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {
namespace {

TEST(DesignerPlugin, LoadsAndCreatesBothControls) {
  // QStringLiteral needs a string literal, so the build has to define this macro as a quoted path.
  QPluginLoader loader(QStringLiteral(QV_DESIGNER_PLUGIN_FILE));
  QObject* instance = loader.instance();
  ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
  ASSERT_NE(collection, nullptr);
  const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
  // Fatal on a mismatch, because the entries are indexed as 0 and 1 after the loop.
  ASSERT_EQ(widgets.size(), 2);

  // Parent of every control made below, so they are all deleted when it goes out of scope.
  QWidget form;
  for (QDesignerCustomWidgetInterface* w : widgets) {
    EXPECT_EQ(w->group(), QStringLiteral("QvMultiColumn"));
    EXPECT_FALSE(w->icon().isNull()) << w->name().toStdString();
    // value(0) yields an invalid QSize for an empty list, so an icon without sizes fails the check
    // instead of reading out of range.
    EXPECT_EQ(w->icon().availableSizes().value(0), QSize(16, 15)) << w->name().toStdString();
    EXPECT_TRUE(w->domXml().contains(w->name())) << w->name().toStdString();
    EXPECT_FALSE(w->isContainer());
    QWidget* created = w->createWidget(&form);
    ASSERT_NE(created, nullptr) << w->name().toStdString();
    EXPECT_EQ(created->parentWidget(), &form);
    // Designer's property editor works through the Q_PROPERTYs.
    EXPECT_TRUE(created->setProperty("RowValueList", QStringLiteral("Head;one;two")));
    // setProperty returns true only for a declared Q_PROPERTY; an unknown name would become a
    // dynamic property and return false.
    EXPECT_TRUE(created->setProperty("ColumnCount", 1));
    EXPECT_EQ(created->property("RowValueList").toString(), QStringLiteral("Head;one;two"));
  }
  EXPECT_EQ(widgets[0]->name(), QStringLiteral("velmora::QvComboBox"));
  // createWidget returns a plain QWidget pointer, so the cast is what proves that the entry's
  // factory builds the class its name promises.
  EXPECT_NE(qobject_cast<QvComboBox*>(widgets[0]->createWidget(&form)), nullptr);
  EXPECT_EQ(widgets[1]->name(), QStringLiteral("velmora::QvListBox"));
  EXPECT_NE(qobject_cast<QvListBox*>(widgets[1]->createWidget(&form)), nullptr);
}

}  // namespace
}  // namespace velmora
