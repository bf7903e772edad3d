// The station window's calls into the units of its other areas.
#include "station/Totais.h"
#include "station/U_PesagemDesossaDetalhe.h"

using namespace desossa::station;

// Each hook calls its unit once that unit is wired here.

void TF_PesagemDesossaDetalhe::iniciarTaras() {
    // Taras: trolley and hook-rack tares of the opening, fixed tares, tare displays.
}

void TF_PesagemDesossaDetalhe::paineisTara() {
    // Taras: habilitaPaineisTara, sugerirRecipiente and setTaraRecipiente for Edit3.
}

void TF_PesagemDesossaDetalhe::SpeedButton4Click() {
    // Taras: "F8-&Gancheira".
}

void TF_PesagemDesossaDetalhe::SpeedButton2Click() {
    // Taras: "F9-&Tara".
}

void TF_PesagemDesossaDetalhe::cbGancheiraClick() {
    // Taras: the hook-rack box.
}

void TF_PesagemDesossaDetalhe::Edit3Exit() {
    // Selecao: the product chosen.
}

void TF_PesagemDesossaDetalhe::AtualizaGrids() {
    // Totais: totals and the weighings grid of the current order item.
}

int TF_PesagemDesossaDetalhe::AtualizaNumeroCarcaca() {
    return totais::AtualizaNumeroCarcaca(estado, dados);
}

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
