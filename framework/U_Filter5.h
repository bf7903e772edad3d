#pragma once

#include "framework/U_BaseForm5.h"

class QToolButton;

namespace desossa {

// A small dialog: "&OK" closes with OK, "&Cancela" with Cancel.
class TFilter5 : public TF_BaseForm5 {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QToolButton* SpeedButton2; // &OK
    QToolButton* SpeedButton1; // &Cancela

public slots:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
};

} // namespace desossa
