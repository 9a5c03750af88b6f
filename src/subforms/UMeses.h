#pragma once
// TFMeses: the small modal list from which a month name or a year is picked for the date fields
// filled by a button. The grid keeps each name and code with a trailing blank; what is picked comes
// back without it.
//
// Opener: create it, cargarDatosMeses or cargarDatosAnys (for years also the caption "Anys" and the
// client height 114), show it with plat::execModal, and when the result is Accepted write Nombre
// into the field; then free it.
#include "subforms/UPintarListas.h"

class QLabel;

class TFMeses : public TFListaSimple {
    Q_OBJECT
public:
    explicit TFMeses(QWidget* parent = nullptr);

    void cargarDatosMeses();
    void cargarDatosAnys();
    void Aceptar() override;

    // The accepted row: the name (month or year) and the line's code, as the list writes them.
    QString Nombre;
    QString Codigo;

    QFrame* Panel1;
    QLabel* Titulo;

protected:
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void PintarCelda(QPainter* p, const QRect& r, int col, int row) const override;

private:
    void Cargar(const QString& lista, const QString& titulo);
};
