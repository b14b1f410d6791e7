// A label that sizes itself to its text whenever the text changes.
#pragma once

#include <QLabel>

class AutoSizeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setCaption)

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
};
