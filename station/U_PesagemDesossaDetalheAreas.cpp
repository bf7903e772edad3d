// The station window's calls into the units of its other areas.
#include "station/U_PesagemDesossaDetalhe.h"

using namespace desossa::station;

// Each hook calls its unit once that unit is wired here.

void TF_PesagemDesossaDetalhe::DataPacketLeitorPacket(const QString&) {
    // LeituraCodigo: every code read at the station.
}

void TF_PesagemDesossaDetalhe::CheckBox2Click() {
    // LeituraCodigo: "F12 - Manual ".
}

void TF_PesagemDesossaDetalhe::SpeedButton11Click() {
    // Estorno: "F10-&Ultima".
}

void TF_PesagemDesossaDetalhe::btnEstornarEtiquetasClick() {
    // Estorno: "Alt+F10-Et&iq.".
}

void TF_PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick() {
    // The raw-material return window.
}
