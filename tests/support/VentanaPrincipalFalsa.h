#pragma once
// The one test double of the main window: it registers itself as FPrincipal() for its lifetime and
// records what the forms, the error list and the applications panel ask of it.
#include "framework/UServicios.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace testing_support {

struct Hallazgo {
    QString solicitud, mensaje;
    QWidget* control;
    int fila;
};

// An error list that keeps its findings.
class ListaErroresFalsa : public IListaErrores {
public:
    void AnyadirError(const QString& s, const QString& m, QWidget* c, int f) override { hallazgos.append({s, m, c, f}); }
    void Limpiar() override { hallazgos.clear(); }
    bool GetFormVisible() const override { return visible; }
    void SetFormVisible(bool v) override { visible = v; }
    QList<Hallazgo> hallazgos;
    bool visible = false;
};

class VentanaPrincipalFalsa : public IVentanaPrincipal {
public:
    VentanaPrincipalFalsa() { SetFPrincipal(this); }
    ~VentanaPrincipalFalsa() override {
        if (FPrincipal() == this) SetFPrincipal(nullptr);
        if (borrarFormularios) qDeleteAll(formularios);
    }
    VentanaPrincipalFalsa(const VentanaPrincipalFalsa&) = delete;
    VentanaPrincipalFalsa& operator=(const VentanaPrincipalFalsa&) = delete;

    // IAnfitrionFormulario
    IListaErrores* FErrores() override { return errores ? errores : &lista; }
    void SetEditarEnabled(bool e) override { editar = e; }
    void SetCierreCancelado(bool c) override { cancelado = c; }
    bool CierreCancelado() const override { return cancelado; }
    void AjustarBarraEstado() override { ++ajustes; }
    // ISolicitudesAbiertas
    QList<TFSolicitud*> Solicitudes() const override { return formularios; }
    void MostrarSolicitud(TFSolicitud* f) override { formularios.append(f); }
    TFSolicitud* AbrirSolicitudPorNombre(const QString& n) override {
        pedidas << n;
        return abrir ? abrir(n) : nullptr;
    }
    QWidget* Ventana() override { return ventana; }

    ListaErroresFalsa lista;           // what FErrores() answers, unless a real list is given
    IListaErrores* errores = nullptr;  // a real error list instead
    bool editar = true;
    bool cancelado = false;
    int ajustes = 0;
    QList<TFSolicitud*> formularios;  // the open forms; MostrarSolicitud appends
    bool borrarFormularios = false;   // deletes them with the double
    QStringList pedidas;              // names AbrirSolicitudPorNombre was asked for
    std::function<TFSolicitud*(const QString&)> abrir;
    QWidget* ventana = nullptr;
};

}  // namespace testing_support
