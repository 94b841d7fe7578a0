// The Qt Designer plugin of the controls library: QvComboBox and QvListBox
// in the widget box (group "QvMultiColumn") with their toolbox pictures, so
// they can be placed on a form and their properties edited.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

namespace velmora {

// One control in the widget box.
class QvDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  using Factory = std::function<QWidget*(QWidget* parent)>;

  // className: the C++ class ("velmora::QvComboBox"); header: what a form
  // includes; toolboxBitmap: resource number of the picture.
  QvDesignerWidget(QString className, QString header, QString toolTip, int toolboxBitmap, Factory factory,
                   QObject* parent);

  QString name() const override { return className_; }
  QString group() const override { return QStringLiteral("QvMultiColumn"); }
  QString toolTip() const override { return toolTip_; }
  QString whatsThis() const override { return toolTip_; }
  QString includeFile() const override { return header_; }
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return factory_(parent); }
  bool isInitialized() const override { return initialized_; }
  void initialize(QDesignerFormEditorInterface*) override { initialized_ = true; }
  QString domXml() const override;

 private:
  QString className_;
  QString header_;
  QString toolTip_;
  int toolboxBitmap_;
  Factory factory_;
  bool initialized_ = false;
};

class QvDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit QvDesignerPlugin(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

 private:
  QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace velmora
