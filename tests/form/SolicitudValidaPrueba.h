#pragma once
// A complete, valid application built through the application form as a user fills it: every
// required field of the applicant's pages and of one participant, the answers that open no further
// questions, the month pickers, the shareholders' dialogs, one activity and one expense row each
// for the applicant and the participant through their editors, the budget split by years and the
// attached memory. The whole-application check finds nothing in it; the printout and submission
// tests start from it too.
//
// Every value is listed here, page by page: the builder never reads what the check reports, so a
// new required field or rule shows as a failing check, not as a field quietly filled.
#include "TestSupport.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/UIndicadores.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UDeclaracion.h"
#include "subforms/UEditorFila.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UGridActivitats.h"
#include "subforms/UGridmaterial.h"
#include "subforms/UMeses.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

namespace solicitud_valida {

struct TValor {
    const char* Campo;
    const char* Valor;
};

// ---- The applicant ----

// Page "Sol·licitud": the applicant, the amount asked for and the signature (its month through
// the month picker).
constexpr TValor kSolicitud[] = {
    {"solemp", "INDÚSTRIES VÀLIDES SA"}, {"solnif", "B12345674"}, {"soldni", "12345678Z"},   {"importremuneracio", "1.000,00"},
    {"solmunif", "Barcelona"},           {"soldiaf", "15"},       {"solimport", "4.000,00"},
};
// The declarations, each answered; "no" wherever a "yes" would ask for more.
constexpr const char* kRespuestasSolicitud[] = {
    "sol1",  "sol3",  "sol7",  "sol5",          "sol6",  "sol15", "sol13", "sol12", "sol23",
    "sol26", "sol17", "sol10", "solsancionat1", "sol18", "sol44", "sol42", "lopd",
};
constexpr const char* kMesFirma = "Gener";  // as the month picker gives it

// Page "Empresa": legal personality "yes" and its company, centre and contact groups.
constexpr TValor kEmpresa[] = {
    {"dadesdirecc", "C. Major, 1"},
    {"dadescp", "08001"},
    {"dadesmunici", "Barcelona"},
    {"dadescomarca", "Barcelonès"},
    {"dadestel1", "930000000"},
    {"dadestelfmobil", "600000000"},
    {"dadescorreo", "empresa@valides.cat"},
    {"dadesact1", "Fabricació de peces"},
    {"anyf", "1990"},
    {"dadesexertanc", "2017"},
    {"dadesplantilla", "12,00"},
    {"dadesfac", "1.234.567,89"},
    {"dadesact", "500.000,00"},
    {"dadesdespesard", "10.000,00"},
    {"dadesfactinter", "20.000,00"},
    {"dadesreplegalnom", "Anna"},
    {"dadesreplegalcognom1", "Puig"},
    {"dadesreplegalcognom2", "Soler"},
    {"dadescarrec", "Administradora"},
    {"dadescorreoreplegal", "anna@valides.cat"},
    {"dadespersocontnom", "Pere"},
    {"dadespersocontcognom1", "Vila"},
    {"dadespersocontcognom2", "Roca"},
    {"dadesConTecnicnom", "Marta"},
    {"dadesConTecniccognom1", "Serra"},
    {"dadesConTecniccognom2", "Mas"},
    {"dadesEmailTecnic", "marta@valides.cat"},
    {"dadgdirecc", "C. Major, 1"},
    {"dadgcp", "08001"},
    {"dadgmunici", "Barcelona"},
    {"dadgcomarca", "Barcelonès"},
};
constexpr const char* kRespuestasEmpresa[] = {"innovacio_no", "ep2", "noeranet"};
// Read-only fields the code and pick-list pickers fill; those dialogs have tests of their own and
// read shipped lists, so the chosen entry is written as the picker writes it.
constexpr TValor kElegidosEmpresa[] = {
    {"dadescnae", "2511"},
    {"dadesiae", "5011"},
    {"dadestipus", "Societat anònima"},
    {"dadesgdimensio", "Catalunya"},
};
// Shareholders through the page's add button and the shareholder dialog: name, staff, turnover, share.
constexpr const char* kAccionistas[][4] = {{"SÒCIA U SL", "3", "150000", "60"}, {"SOCI DOS SA", "2", "90000", "40"}};

// Page "Projecte": one participant; the project type comes from its pick list (written as above).
constexpr TValor kProyecto[] = {
    {"dadgnemp", "1"},
    {"projdescrip", "Peces lleugeres"},
    {"projdescrip2", "Piezas ligeras"},
    {"projdescrip3", "Light parts"},
    {"dginiral", "01/01/2019"},
    {"dgfinral", "31/12/2020"},
    {"projambit", "Recerca industrial"},
};
constexpr const char* kResumen = "Disseny i assaig de peces lleugeres de compòsit.";

// The one activity, through the activities editor: who, start, end, description, result.
constexpr const char* kActividad[] = {"Disseny", "01/01/2019", "31/12/2020", "Dissenyar les peces", "Prototip"};

// An equipment row through its editor: description, kind, activity, quantity, amount without and
// with VAT. The amount without VAT is the subsidised cost.
struct TGasto {
    const char* Descripcion;
    const char* Tipo;
    const char* Actividad;
    const char* Cantidad;
    const char* SinIva;
    const char* ConIva;
};
constexpr TGasto kGastoSolicitante{"Premsa", "R", "1", "1", "5000", "6050"};
constexpr TGasto kGastoParticipante{"Forn", "R", "1", "1", "3000", "3630"};

// The applicant's subsidised cost by years: 5.000,00 in all, the expense row's amount.
constexpr TValor kAnyosSolicitante[] = {
    {"despesa2018", "0,00"}, {"despesa2019", "2.500,00"}, {"despesa2020", "2.500,00"},
    {"despesa2021", "0,00"}, {"despesa2022", "0,00"},
};

// ---- The participant ----

// Identity and company page (legal personality "yes").
constexpr TValor kParticipante[] = {
    {"fitxempnom", "Participant SL"},
    {"fitxemnif", "B87654323"},
    {"fitxempdirecc", "C. Nou, 2"},
    {"fitxempcp", "17001"},
    {"fitxempmuni", "Girona"},
    {"fitxempcomar", "Gironès"},
    {"fitxemprepresentantnom", "Joan"},
    {"fitxemprepresentantcognom1", "Riera"},
    {"fitxemprepresentantcognom2", "Font"},
    {"fitxempcarrec", "Gerent"},
    {"fitxempcorreoreplegal", "joan@participant.cat"},
    {"fitxemppersoconnom", "Laia"},
    {"fitxemppersoconcognom1", "Coll"},
    {"fitxemppersoconcognom2", "Pla"},
    {"fitxemptel", "972000000"},
    {"fitxempcorreo", "info@participant.cat"},
    {"fitxempConTecnicnom", "Oriol"},
    {"fitxempConTecniccognom1", "Camps"},
    {"fitxempConTecniccognom2", "Ferrer"},
    {"fitxempEmailTecnic", "oriol@participant.cat"},
    {"fitxempdadestelfmobil", "610000000"},
    {"fitxempanyf", "2005"},
    {"fitxempact1", "Tractaments tèrmics"},
    {"fitxemptanc", "2017"},
    {"fitxempfac", "800.000,00"},
    {"fitxempact", "300.000,00"},
    {"fitxempdadesdespesard", "5.000,00"},
    {"fitxempdadesfactinter", "0,00"},
    {"fitxemplantilla", "8,00"},
    {"fitxempdni", "87654321X"},
    {"fimportremuneracio", "500,00"},
    {"fmunif", "Girona"},
    {"fdiaf", "15"},
    {"dadgdirecc_par", "C. Nou, 2"},
    {"dadgcp_par", "17001"},
    {"dadgmunici_par", "Girona"},
    {"dadgcomarca_par", "Gironès"},
};
constexpr const char* kRespuestasParticipante[] = {
    "fitxemppj1",     "fitxempinnovacio_no",
    "fep2",           "fitxempanim2",
    "fsol1",          "fsol3",
    "fsolsancionat1", "fsol7",
    "fsol18",         "fsol5",
    "fsol6",          "fsol10",
    "fsol12",         "fsol24",
    "fsol15",         "fsol17",
    "fsol26",         "fsol13",
    "fsol40",         "fsol42",
    "flopd",          "ftresofer_si",
};
constexpr TValor kElegidosParticipante[] = {
    {"fitxemptipus", "Societat limitada"},
    {"fitxempiae", "5011"},
    {"fitxempcnae", "2561"},
    {"dimensio_par", "Catalunya"},
};
constexpr const char* kAccionistasParticipante[][4] = {{"GRUP PARTICIPANT SA", "20", "2000000", "100"}};
// The participant's subsidised cost by years: 3.000,00, its expense row's amount.
constexpr TValor kAnyosParticipante[] = {
    {"fdespesa2018", "0,00"}, {"fdespesa2019", "1.000,00"}, {"fdespesa2020", "2.000,00"},
    {"fdespesa2021", "0,00"}, {"fdespesa2022", "0,00"},
};

// The one box the entry shows: the participant's own check passing.
constexpr const char* kParticipanteValidado = "Les dades han estat validades amb éxit.";

// The memory the applicant attaches.
constexpr const char* kMemoria = "memoria.pdf";

// ---- How a user enters them ----

// Offscreen windows are not activated by being shown; focus changes need an active window.
inline void Activar(QWidget* w) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Any text, accented letters included, one key event per character.
inline void Teclear(QWidget* w, const QString& texto) {
    w->setFocus(Qt::TabFocusReason);
    for (QChar c : texto) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

// A page's fields get their text without the focus passing through them: the exit checks of these
// values have tests of their own, and leaving the tax-number and postal-code fields would ask the
// company-data service and the town list.
template <class Origen, std::size_t N>
void Escribir(const Origen& o, const TValor (&valores)[N]) {
    for (const TValor& v : valores) {
        TPBEditEx* e = o.Edit(QString::fromUtf8(v.Campo));
        ASSERT_TRUE(e) << v.Campo;
        e->setText(QString::fromUtf8(v.Valor));
    }
}
// Ticking runs the answer's click rule, as a user's click does.
template <class Origen, std::size_t N>
void Marcar(const Origen& o, const char* const (&cajas)[N]) {
    for (const char* n : cajas) {
        auto* c = o.template Control<QCheckBox>(QString::fromLatin1(n));
        ASSERT_TRUE(c) << n;
        ASSERT_TRUE(c->isEnabled()) << n;
        c->setChecked(true);
    }
}
// The combo's first choice by the keyboard: the change handler runs.
inline void PrimeraOpcion(QComboBox* c) {
    ASSERT_TRUE(c);
    c->setFocus(Qt::TabFocusReason);
    QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
}

// Every input indicator, every year, typed: a value its kind admits (no amounts, no flags raised).
// Typed and left, because the computed indicators follow when an indicator field is left.
template <class Origen>
void Indicadores(TFZEMVO* f, const Origen& o, const QString& prefijo) {
    Activar(f->window());
    TPBEditEx* ultimo = nullptr;
    for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
        if (ind.Tipo == indicadores::TTipo::Calculado) continue;
        const QString valor = ind.Tipo == indicadores::TTipo::Uno ? QStringLiteral("1") : QStringLiteral("0");
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
            TPBEditEx* e = o.Edit(indicadores::NombreEntrada(ind.Numero, y, prefijo));
            ASSERT_TRUE(e) << indicadores::NombreEntrada(ind.Numero, y, prefijo).toStdString();
            if (!ultimo) f->MostrarControl(e);
            Teclear(e, valor);
            ultimo = e;
        }
    }
    // Leaving the last one.
    QTest::keyClick(ultimo, Qt::Key_Tab);
}

// A button's click, with the dialog it opens answered by the handler.
inline void PulsarConDialogo(QAbstractButton* b, std::function<void(QDialog*)> respuesta) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    testing_support::ModalDriver modal;
    modal.then(std::move(respuesta));
    b->click();
    ASSERT_EQ(modal.count(), 1) << b->objectName().toStdString();
}
inline void AccionConDialogo(QAction* a, std::function<void(QDialog*)> respuesta) {
    ASSERT_TRUE(a);
    testing_support::ModalDriver modal;
    modal.then(std::move(respuesta));
    a->trigger();
    ASSERT_EQ(modal.count(), 1) << a->objectName().toStdString();
}

// The shipped month list, chosen as a user does: its first month, by Enter in the list.
inline void ElegirMes(QAbstractButton* boton) {
    PulsarConDialogo(boton, [](QDialog* d) {
        auto* m = qobject_cast<TFMeses*>(d);
        ASSERT_TRUE(m);
        m->StringGrid1->SetRow(1);
        QTest::keyClick(m->StringGrid1, Qt::Key_Return);
    });
}

// The shareholder dialog in add mode: each shareholder typed and accepted by Enter on the share,
// then Esc on the fresh empty row.
template <std::size_t N>
void Accionistas(QAbstractButton* afegir, const char* const (&filas)[N][4]) {
    PulsarConDialogo(afegir, [&filas](QDialog* d) {
        auto* dec = dynamic_cast<TFDeclaracion*>(d);
        ASSERT_TRUE(dec);
        Activar(d);
        const char* campos[] = {"nom", "plantilla", "facturacio", "participacio"};
        for (const auto& fila : filas) {
            for (int i = 0; i < 4; ++i) {
                TPBEditEx* e = dec->Campo(QString::fromLatin1(campos[i]));
                ASSERT_TRUE(e) << campos[i];
                QTest::mouseClick(e, Qt::LeftButton);
                Teclear(e, QString::fromUtf8(fila[i]));
            }
            QTest::keyClick(dec->Campo(QStringLiteral("participacio")), Qt::Key_Return);
        }
        QTest::keyClick(dec->Campo(QStringLiteral("nom")), Qt::Key_Escape);
    });
}

// The activity editor in add mode: one activity accepted, then the editor cancelled.
inline void NuevaActividad(QAction* nuevo) {
    AccionConDialogo(nuevo, [](QDialog* d) {
        auto* e = qobject_cast<TFGridActivitats*>(d);
        ASSERT_TRUE(e);
        Activar(d);
        Teclear(e->Persona, QString::fromUtf8(kActividad[0]));
        Teclear(e->datainici, QString::fromUtf8(kActividad[1]));
        Teclear(e->datafi, QString::fromUtf8(kActividad[2]));
        Teclear(e->descripcio, QString::fromUtf8(kActividad[3]));
        Teclear(e->resultat, QString::fromUtf8(kActividad[4]));
        e->Aceptar->trigger();
        e->Cancelar->trigger();
    });
}

// The equipment editor in add mode: one row accepted by Enter on the amount, then cancelled. The
// kind and the activity are picker fields, written as their pickers write them.
inline void NuevoGasto(QAction* nuevo, const TGasto& g) {
    AccionConDialogo(nuevo, [&g](QDialog* d) {
        auto* e = qobject_cast<TFGridmaterial*>(d);
        ASSERT_TRUE(e);
        Activar(d);
        Teclear(e->despesa, QString::fromUtf8(g.Descripcion));
        e->recerca->setText(QString::fromUtf8(g.Tipo));
        e->nactivitat->setText(QString::fromUtf8(g.Actividad));
        Teclear(e->quantia, QString::fromUtf8(g.Cantidad));
        Teclear(e->importnoiva, QString::fromUtf8(g.SinIva));
        Teclear(e->import, QString::fromUtf8(g.ConIva));
        QTest::keyClick(e->import, Qt::Key_Return);
        e->Cancelar->trigger();
    });
}

inline QAction* AccionBarra(QToolBar* barra, int i) {
    return barra && i < barra->actions().size() ? barra->actions()[i] : nullptr;
}

// The list files the month picker reads (the message library is the caller's, as for any form test).
inline void PrepararCarpeta(const testing_support::TempProgramFolder& carpeta) {
    carpeta.copyFromBuild(QStringLiteral("Llistats/mesos.bd"));
}

// Fills the application open in the form and adds the participant as a new company. The form must
// be in the main window, whose error list the participant's check writes to. The one box the entry
// shows, kParticipanteValidado, is left to the caller's recorder.
inline void Omplir(TFZEMVO* f) {
    // Applicant.
    Escribir(*f, kSolicitud);
    ElegirMes(f->Control<QAbstractButton>(QStringLiteral("BitBtnMes")));
    Marcar(*f, kRespuestasSolicitud);
    PrimeraOpcion(f->Control<QComboBox>(QStringLiteral("dadesmida")));
    Marcar(*f, {"pj1"});
    Escribir(*f, kEmpresa);
    Marcar(*f, kRespuestasEmpresa);
    Escribir(*f, kElegidosEmpresa);
    Accionistas(f->Control<QAbstractButton>(QStringLiteral("btnCapitalAfegir")), kAccionistas);
    Escribir(*f, kProyecto);
    f->Control<QPlainTextEdit>(QStringLiteral("dadgmem"))->setPlainText(QString::fromUtf8(kResumen));
    NuevaActividad(f->Control<QAction>(QStringLiteral("act_nuevo")));
    NuevoGasto(AccionBarra(f->Controles().BarraDe(QStringLiteral("dmi")), 0), kGastoSolicitante);
    Escribir(*f, kAnyosSolicitante);
    Indicadores(f, *f, QStringLiteral("ind"));
    // The memory, as the printout's attach command leaves it: the file in the application's
    // attachment folder and its name in the field.
    {
        QFile m(f->CarpetaAdjuntos() + QLatin1Char('/') + QString::fromLatin1(kMemoria));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write("%PDF-1.4\n%%EOF\n");
    }
    f->Edit(QStringLiteral("ruta"))->setText(QString::fromLatin1(kMemoria));

    // Participant: a new company (the frame takes the project's title and dates), then its own
    // check, which stores it when it passes.
    TParticipantes& p = *f->Participantes();
    TFrame_empresas* fr = p.Frame();
    p.Nova()->trigger();
    Marcar(*fr, {"fitxemppj1"});
    Escribir(*fr, kParticipante);
    ElegirMes(fr->Control<QAbstractButton>(QStringLiteral("BitBtnMes2")));
    Marcar(*fr, kRespuestasParticipante);
    PrimeraOpcion(fr->Control<QComboBox>(QStringLiteral("fitxempsoltip")));
    Escribir(*fr, kElegidosParticipante);
    Accionistas(fr->findChild<QAbstractButton*>(QStringLiteral("btnCapitalAfegir_par")), kAccionistasParticipante);
    NuevoGasto(AccionBarra(fr->Constructor().BarraDe(QStringLiteral("dmi2")), 0), kGastoParticipante);
    Escribir(*fr, kAnyosParticipante);
    Indicadores(f, *fr, QStringLiteral("find"));
    p.Validar()->trigger();
}

// A new application "valida" of the fixture, opened in its main window and filled as above (the
// participant's success box answered); nullptr when it could not be opened.
template <class Prueba>
TFZEMVO* CrearYOmplir(Prueba& prueba) {
    prueba.Crear(QStringLiteral("valida"));
    TFZEMVO* f = prueba.Abrir(QStringLiteral("valida"));
    if (!f) return nullptr;
    testing_support::MessageRecorder cap;
    cap.answer(plat::MsgResult::Ok);
    Omplir(f);
    return f;
}

}  // namespace solicitud_valida
