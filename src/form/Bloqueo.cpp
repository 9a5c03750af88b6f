#include "form/Bloqueo.h"

#include "common/FicheroDatos.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/FocoCampo.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UBloqueoCampos.h"
#include "framework/UFSolicitud.h"
#include "framework/UTablaControles.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QAction>
#include <QDomElement>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <exception>
#include <memory>

namespace {

// The answers of a registry whose rules run again after an unlock (rows flagged bfReaplicar), of
// the kinds that announce that moment.
QList<TCampo*> Reaplicables(const TComponentes& registro, TEventoCampo momento) {
    QList<TCampo*> r;
    for (const TComponentes::TEntrada& en : registro.Entradas())
        if (en.Campo && en.Campo->Bandera(bfReaplicar) && en.Campo->Anuncia(momento)) r.append(en.Campo);
    return r;
}

}  // namespace

// ---- Code ---------------------------------------------------------------------------------------

void TBloqueo::MostrarCodigoFrame(const QString& texto) {
    TFrame_empresas* frame = F.FrameParticipante();
    if (!frame) return;
    for (const TComponentes::TEntrada& en : frame->ComponentesFrame().Entradas())
        if (en.Campo && en.Campo->Bandera(bfCodigoAgencia)) en.Campo->SetTexto(texto);
}

// ---- Lock ---------------------------------------------------------------------------------------

void TBloqueo::Bloquear() {
    TFrame_empresas* frame = F.FrameParticipante();
    bloqueo::Bloquear(FBase.Componentes());
    if (frame) bloqueo::Bloquear(frame->ComponentesFrame());
    // Tool bars and commands, the frame's included: a shortcut must not act on a presented application.
    for (QToolBar* t : FBase.findChildren<QToolBar*>()) t->setEnabled(false);
    QSet<QAction*> acciones;
    for (QAction* a : FBase.findChildren<QAction*>()) acciones.insert(a);
    for (QWidget* w : FBase.findChildren<QWidget*>())
        for (QAction* a : w->actions()) acciones.insert(a);
    for (QAction* a : FBase.actions()) acciones.insert(a);
    for (QAction* a : acciones) {
        if (!a->isEnabled()) continue;
        a->setEnabled(false);
        FAccionesBloqueadas.append(a);
    }
}

// ---- Unlock -------------------------------------------------------------------------------------

void TBloqueo::Desbloquear() {
    // Each control on its own: one that fails must not leave the rest of the form locked.
    QStringList fallidos;
    TFrame_empresas* frame = F.FrameParticipante();
    bloqueo::Desbloquear(FBase.Componentes(), F.Controles(), fallidos);
    if (frame) bloqueo::Desbloquear(frame->ComponentesFrame(), frame->Constructor(), fallidos);
    for (QToolBar* t : FBase.findChildren<QToolBar*>()) t->setEnabled(true);
    for (const QPointer<QAction>& a : FAccionesBloqueadas)
        if (a) a->setEnabled(true);
    FAccionesBloqueadas.clear();

    auto paso = [&](const QString& nombre, auto&& accion) {
        try {
            accion();
        } catch (...) {
            fallidos.append(nombre);
        }
    };
    if (frame)
        paso(QStringLiteral("grups de personalitat jurídica del participant"), [&] {
            F.DeshabilitarGruposPJParticipante();
            F.HabilitarGruposPJParticipante();
        });
    // The choices first: the legal-personality groups may close again what their rules open.
    for (TCampo* c : Reaplicables(FBase.Componentes(), TEventoCampo::Cambio))
        paso(c->Control()->objectName(), [&] { c->RepetirRegla(); });
    paso(QStringLiteral("grups de personalitat jurídica"), [&] {
        F.DeshabilitarGruposPJ();
        F.HabilitarGruposPJ();
    });
    paso(QStringLiteral("respostes"), [&] { ReaplicarReglasClick(); });
    if (!fallidos.isEmpty())
        plat::error(QStringLiteral("No s'han pogut tornar a habilitar alguns camps del formulari (") +
                    fallidos.join(QStringLiteral(", ")) +
                    QStringLiteral("). Tanqueu la sol·licitud i torneu-la a obrir abans de modificar-la."));
}

// The unlock opened every box, grid and tool bar; the answers that decide whether others apply
// close again what they do not open.
void TBloqueo::ReaplicarReglasClick() {
    for (TCampo* c : Reaplicables(FBase.Componentes(), TEventoCampo::Pulsacion)) c->RepetirRegla();
    // A control that applies only with another's answer opens only while that one holds a value.
    for (const TComponentes::TEntrada& en : FBase.Componentes().Entradas()) {
        const TFilaControl* fila = en.Campo ? en.Campo->Fila() : nullptr;
        if (!fila || !*fila->AbiertoSi) continue;
        TCampo* fuente = FBase.Componentes().Campo(QString::fromUtf8(fila->AbiertoSi));
        const bool abierto = fuente && !fuente->Vacio();
        en.Campo->Control()->setEnabled(abierto);
        if (QToolBar* barra = F.Controles().BarraDe(QString::fromUtf8(fila->Nombre))) barra->setEnabled(abierto);
    }
}

// ---- Re-edit ------------------------------------------------------------------------------------

void TBloqueo::Reeditar() {
    const QString nombre = FBase.Nombre();
    const QString ruta = RutaFicheroSolicitud(nombre);
    // Deciphered in memory; read and write failures reach the command's error box, and the file
    // keeps its content until the atomic replace.
    QDomDocument doc = LeerSolicitud(nombre);
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    const TXMLCabeceraType cabecera = raiz.Get_Cabecera();
    cabecera.Set_CodigoTAVEK(QString());
    cabecera.Set_Estado(QString());
    // The code labels of the form and of every annex: no discarded code stays in the file.
    const QDomNodeList campos = raiz.Get_Datos().Elemento().elementsByTagName(QStringLiteral("campo"));
    for (int i = 0; i < campos.count(); ++i) {
        const TXMLCampoType c(campos.at(i).toElement());
        if (c.Get_Nombre().contains(QLatin1String("codTAVEK_S_")) && !c.Get_Valor().isEmpty()) c.Set_Valor(QString());
    }
    const TXMLCabeceraType propia = FBase.Raiz().Get_Cabecera();
    propia.Set_CodigoTAVEK(QString());
    propia.Set_Estado(QString());
    FBase.SetEstado(QString());
    CalcularHash(raiz);  // leaves hash empty when the digest fails; the file is written all the same
    GuardarDocumentoCifrado(doc, ruta);
    FBase.AbrirSolicitud(nombre);
    F.DesbloquearFormulario();
}
