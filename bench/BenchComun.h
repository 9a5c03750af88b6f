#pragma once
// What the bench cases share: a temporary program folder with its applications folder, and the
// participant annexes of a full application as the frame writes them, a main window that only
// counts the error list's rows.
#include "common/FicheroDatos.h"
#include "framework/UServicios.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "subforms/UFrame_empresas.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

// The participants of the open's growth figures, and the files of the PDF merge's.
inline constexpr int kParticipantesCrecimiento[] = {11, 44, 176};
inline constexpr int kArchivosUnion[] = {40, 160, 640};
// The table lengths at which the validation and the page set must cost in proportion to the rows.
inline constexpr int kFilasLineales[] = {100, 500};

// The sizes at which the cipher is held against raw OpenSSL.
inline constexpr int64_t kTamanyosCifrado[] = {int64_t(1) << 10,  int64_t(1) << 16,  int64_t(1) << 20,
                                               int64_t(16) << 20, int64_t(64) << 20, int64_t(256) << 20};

// The median of a figure's interleaved runs.
inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Carpeta {
    QTemporaryDir dir;
    Carpeta() {
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds"));
        plat::setProgramFolder(dir.path());
    }
    ~Carpeta() { plat::setProgramFolder(QString()); }
};

// Participants 1..n, each the frame's current fields and tables under its own tax id and name.
inline void AnyadirParticipantes(TFrame_empresas* frame, const TXMLAnexosType& anexos, int n) {
    for (int i = 1; i <= n; ++i) {
        frame->Edit(QStringLiteral("fitxemnif"))->setText(QStringLiteral("B%1").arg(10000000 + i));
        frame->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("Empresa %1").arg(i));
        const TXMLAnexoType a = anexos.Add();
        a.Set_Id(QString::number(i));
        frame->GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
        frame->GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
    }
}

// The child process of the peak-memory figure: opens the application of the program folder
// "carpeta" ("completa") or fills the bare controls from it ("base"), prints the peak in MB.
int PicoMemoria(const QString& modo, const QString& carpeta);

// The child process of the PDF merge's growth: the merges in turn, each one's median cost per page
// printed as "name value" lines.
int UnionPDF();

// A main window that only counts the findings of a validation.
class TPrincipalContador : public IVentanaPrincipal, public IListaErrores {
public:
    // A filled field's rule may ask or warn: the figure must not wait for an answer.
    TPrincipalContador() {
        SetFPrincipal(this);
        plat::setMessageResponder([](const plat::MsgRequest&) { return plat::MsgResult::Ok; });
    }
    ~TPrincipalContador() override {
        plat::setMessageResponder(nullptr);
        SetFPrincipal(nullptr);
    }
    int filas = 0;
    void AnyadirError(const QString&, const QString&, QWidget*, int) override { ++filas; }
    void Limpiar() override { filas = 0; }
    bool GetFormVisible() const override { return false; }
    void SetFormVisible(bool) override {}
    IListaErrores* FErrores() override { return this; }
    void SetEditarEnabled(bool) override {}
    void SetCierreCancelado(bool) override {}
    bool CierreCancelado() const override { return false; }
    void AjustarBarraEstado() override {}
    QList<TFSolicitud*> Solicitudes() const override { return {}; }
    void MostrarSolicitud(TFSolicitud*) override {}
    TFSolicitud* AbrirSolicitudPorNombre(const QString&) override { return nullptr; }
    QWidget* Ventana() override { return nullptr; }
};

}  // namespace bench
