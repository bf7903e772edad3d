#pragma once

namespace confiabilidade {

// Injects faults at every statement boundary of one confirmation and prints the table of
// fault × boundary → outcome; returns 1 when a weighing was half-recorded, shown otherwise than
// recorded, or the next weighing failed.
int executarFalhas(int totalFalhas, int quedasServidor);

} // namespace confiabilidade
