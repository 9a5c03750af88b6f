// An open application as a screen reader meets it: through the accessibility tree of the main
// window, every control has a name, the page tabs are listed by caption and a press shows a page.
#include "EsperaGtest.h"
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"
#include "framework/UPaginas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace testing_support;

namespace {

struct Accesibilidad : PrincipalZEMVO {
    TFZEMVO* f = nullptr;
    void SetUp() override {
        AbrirPrincipal(true);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("prova"))));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(QStringLiteral("prova")));
        ASSERT_TRUE(f);
    }
    // Every interface below `arrel`, depth first.
    static void Recorrer(QAccessibleInterface* arrel, const std::function<void(QAccessibleInterface*)>& visitar) {
        if (!arrel) return;
        visitar(arrel);
        for (int i = 0; i < arrel->childCount(); ++i) Recorrer(arrel->child(i), visitar);
    }
    // The page-tab list the tree holds for a page control, found through the tree.
    QAccessibleInterface* Llista(TPaginas* p) {
        QAccessibleInterface* trobada = nullptr;
        Recorrer(QAccessible::queryAccessibleInterface(w.get()), [&](QAccessibleInterface* i) {
            if (i->role() == QAccessible::PageTabList && i->object() == p->FilaPestanyas()) trobada = i;
        });
        return trobada;
    }
    static QStringList Visibles(QAccessibleInterface* llista) {
        QStringList r;
        for (int i = 0; i < llista->childCount(); ++i)
            if (QAccessibleInterface* t = llista->child(i); t->role() == QAccessible::PageTab && !t->state().invisible)
                r << t->text(QAccessible::Name);
        return r;
    }
    static QAccessibleInterface* Pestanya(QAccessibleInterface* llista, const QString& nom) {
        for (int i = 0; i < llista->childCount(); ++i)
            if (llista->child(i)->text(QAccessible::Name) == nom) return llista->child(i);
        return nullptr;
    }
};

TEST_F(Accesibilidad, EveryControlOfTheFormAndTheFrameHasAName) {
    const QList<QAccessible::Role> controls = {QAccessible::EditableText, QAccessible::CheckBox,   QAccessible::ComboBox,
                                               QAccessible::Table,        QAccessible::PushButton, QAccessible::RadioButton};
    QHash<QAccessible::Role, int> vistos;
    QStringList sinNom;
    Recorrer(QAccessible::queryAccessibleInterface(f), [&](QAccessibleInterface* i) {
        if (!controls.contains(i->role())) return;
        ++vistos[i->role()];
        // Work fields that are never shown to the user are no control of the user's.
        const TFilaControl* fila = i->object() ? f->Controles().Fila(i->object()) : nullptr;
        if (!fila && i->object()) fila = f->Participantes()->Frame()->Constructor().Fila(i->object());
        if (fila && (fila->Banderas & bfOculto)) return;
        if (i->text(QAccessible::Name).trimmed().isEmpty())
            sinNom << QStringLiteral("%1 (%2)")
                          .arg(i->object() ? i->object()->objectName() : QStringLiteral("?"))
                          .arg(int(i->role()));
    });
    EXPECT_TRUE(sinNom.isEmpty()) << sinNom.size() << " unnamed: " << sinNom.join(QStringLiteral(", ")).toStdString();
    // Each kind of name, as the bridge reads it.
    const std::pair<const char*, const char*> noms[] = {
        {"solnif", "NIF de l'empresa"},                                                 // its caption
        {"gesdesenane", "Desenvolupament experimental (ane), Despeses de gestió (€)"},  // a matrix cell
        {"ind132017", "13. Investigadors que participen en el projecte/dones, 2017"},   // a line of years
        {"acumind102020", "10. Previsió d'inversió privada, acumulat 2020"},
        {"BitBtndimensio", "Tria: Dimensió territorial"},                               // a picker's arrow
        {"frespsol4", "Les activitats del projecte són de naturalesa econòmica?, No"},  // an answer
        {"GridCapital", "Distribució del capital"},                                     // a table
        {"mem2_5", "Ajuts sol·licitats o rebuts per a les mateixes despeses"},
        {"codTAVEK_S_1", "Codi OXALU"},
        {"validada", "Estat de validació de l'empresa"},
    };
    for (const auto& [objecte, nom] : noms) {
        QObject* o = f->Componente(QString::fromUtf8(objecte));
        ASSERT_TRUE(o) << objecte;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name), QString::fromUtf8(nom)) << objecte;
    }
    // The help buttons all read "AJUDA": each is named after whose help it is, the field or question
    // of its line, its titled box or what it stands above.
    int ajudes = 0, sinQue = 0;
    Recorrer(QAccessible::queryAccessibleInterface(f), [&](QAccessibleInterface* i) {
        if (i->role() != QAccessible::PushButton || !i->object() || i->object()->property("text").toString() != "AJUDA") return;
        const QString nom = i->text(QAccessible::Name);
        ++ajudes;
        if (!nom.startsWith("Ajuda: ") || nom.size() <= 7) ++sinQue;
    });
    EXPECT_GT(ajudes, 30);
    EXPECT_EQ(sinQue, 0);
    auto nomDe = [](QObject* o) {
        return o ? QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name) : QString("(none)");
    };
    const std::pair<const char*, const char*> ajudesEsperades[] = {
        {"BitBtn_1_sol", "Ajuda: Lloc i data de la declaració"},              // its titled box
        {"BitBtn6", "Ajuda: Disposa de personalitat jurídica i NIF propi?"},  // the question of its line
        {"BitBtn14", "Ajuda: Entitats externes col·laboradores"},             // the table below it
        {"BitBtn7", "Ajuda: Despesa subvencionable per anys"},                // the box below it
    };
    for (const auto& [boto, nom] : ajudesEsperades)
        EXPECT_EQ(nomDe(f->Componente(QString::fromUtf8(boto))), QString::fromUtf8(nom)) << boto;
    EXPECT_EQ(nomDe(f->Participantes()->Frame()->Constructor().Componente("BitBtn3")), "Ajuda: Distribució del capital");
    // The hidden help on the title, whose design caption is its component name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f->Componente("BG1"))->text(QAccessible::Name),
              "Ajuda: Títol del projecte");
    // The walk reached the whole form, hidden pages and the participant frame included.
    EXPECT_GT(vistos.value(QAccessible::EditableText), 1400);
    EXPECT_GE(vistos.value(QAccessible::Table), 41);
    EXPECT_GT(vistos.value(QAccessible::CheckBox), 100);
}

// A field out of use says why, while it is: the summary of the applicant page comes from other
// pages, the company block waits for the legal-personality answer.
TEST_F(Accesibilidad, ALockedFieldSaysWhyWhileItIsLocked) {
    auto motiu = [&](const char* nom) {
        auto* w = qobject_cast<QWidget*>(f->Componente(QString::fromUtf8(nom)));
        EXPECT_TRUE(w) << nom;
        if (!w) return std::pair<QString, QString>();
        EXPECT_EQ(w->toolTip(), w->accessibleDescription()) << nom;
        return std::pair{w->toolTip(), QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description)};
    };
    const QString pressupostos = "Es calcula a partir dels pressupostos.";
    const QString copia = "Es copia d'un altre apartat de la sol·licitud.";
    const QString pregunta = "Respongui primer la pregunta de la qual depèn.";
    EXPECT_EQ(motiu("solinvpre"), std::pair(pressupostos, pressupostos));
    EXPECT_EQ(motiu("solnombre"), std::pair(copia, copia));
    EXPECT_EQ(motiu("dadesdirecc"), std::pair(pregunta, pregunta));
    EXPECT_EQ(motiu("dadestipus").first, pregunta);
    // Answered, the block opens and has nothing more to say; unanswered again, it says so again.
    auto* pj1 = qobject_cast<QAbstractButton*>(f->Componente("pj1"));
    ASSERT_TRUE(pj1);
    pj1->click();
    ASSERT_TRUE(qobject_cast<QWidget*>(f->Componente("dadesdirecc"))->isEnabled());
    EXPECT_EQ(motiu("dadesdirecc"), std::pair(QString(), QString()));
    EXPECT_EQ(motiu("dadesnom").first, copia);  // a copy of the applicant page's name, white and closed
    EXPECT_EQ(motiu("dadestipus").first, "S'omple amb el botó del costat.");
    pj1->click();
    EXPECT_EQ(motiu("dadesdirecc").first, pregunta);
    // A tool tip and a description of the field's own are never overwritten nor cleared.
    auto* direcc = qobject_cast<QWidget*>(f->Componente("dadesdirecc"));
    direcc->setToolTip("Propi");
    direcc->setAccessibleDescription("Descripció pròpia");
    pj1->click();
    EXPECT_EQ(direcc->toolTip(), "Propi");
    EXPECT_EQ(direcc->accessibleDescription(), "Descripció pròpia");
    pj1->click();
    EXPECT_EQ(direcc->toolTip(), "Propi");
    EXPECT_EQ(direcc->accessibleDescription(), "Descripció pròpia");
    // The participant frame's own block, by its own table set.
    auto* fitxa = qobject_cast<QWidget*>(f->Participantes()->Frame()->Constructor().Componente("fitxempdirecc"));
    ASSERT_TRUE(fitxa);
    EXPECT_FALSE(fitxa->isEnabled());
    EXPECT_EQ(fitxa->toolTip(), pregunta);
}

// The six top tabs and the five project tabs are listed by caption; a press through the bridge
// shows its page, and the tree follows.
TEST_F(Accesibilidad, PageTabsAreListedByCaptionAndAPressShowsThePage) {
    QAccessibleInterface* dalt = Llista(f->AdvPageControl1);
    ASSERT_TRUE(dalt);
    EXPECT_EQ(Visibles(dalt), QStringList({"Sol·licitud", "Empresa", "Projecte", "Pressupost i desglossaments sol·licitant",
                                           "Pressupost Participants", "Memòria"}));
    // Hidden tabs are in the list but invisible, with nothing to press.
    QAccessibleInterface* minimis = Pestanya(dalt, QStringLiteral("Ajuts Mínimis"));
    ASSERT_TRUE(minimis);
    EXPECT_TRUE(minimis->state().invisible);
    EXPECT_TRUE(minimis->actionInterface()->actionNames().isEmpty());

    const QString press = QAccessibleActionInterface::pressAction();
    QAccessibleInterface* tab = Pestanya(dalt, QStringLiteral("Projecte"));
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->state().selected);
    tab->actionInterface()->doAction(press);
    EXPECT_EQ(f->AdvPageControl1->currentWidget()->objectName(), "pagina2b");
    EXPECT_TRUE(tab->state().selected);
    EXPECT_FALSE(Pestanya(dalt, QStringLiteral("Sol·licitud"))->state().selected);
    // The project page shown, its own tabs are on screen: five of its eight.
    TPaginas* projecte = f->Paginas(QStringLiteral("AdvPageControl3"));
    QAccessibleInterface* sub = Llista(projecte);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->childCount(), 8);
    EXPECT_EQ(Visibles(sub), QStringList({"Dades generals", "Activitats", "Pressupost subv. projecte",
                                          "Finaçament participants", "Pla de finançament participants"}));
    Pestanya(sub, QStringLiteral("Activitats"))->actionInterface()->doAction(press);
    EXPECT_EQ(projecte->currentWidget()->objectName(), "AdvTabSheet7");
    ZTRY_VERIFY(f->Grid(QStringLiteral("act"))->isVisible());
    EXPECT_TRUE(Pestanya(sub, QStringLiteral("Activitats"))->state().selected);
}

}  // namespace
