/*
 * Keeps one plain pointer to the main window, which the setter replaces without deleting the old.
 */
#include "framework/UServicios.h"

namespace {
IVentanaPrincipal* g_principal = nullptr;
}

IVentanaPrincipal* FPrincipal() { return g_principal; }
void SetFPrincipal(IVentanaPrincipal* ventana) { g_principal = ventana; }

QWidget* VentanaPrincipal() { return g_principal ? g_principal->Ventana() : nullptr; }
