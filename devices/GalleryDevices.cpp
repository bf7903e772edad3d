// The device windows in the window gallery.
#include "devices/ComSetupDialog.h"
#include "framework/Gallery.h"

DESOSSA_GALLERY_WINDOW("TF_ConfiguracaoPortaSerial", [] { return new desossa::devices::TF_ConfiguracaoPortaSerial(desossa::devices::TComSettings{}); })
