package quenta.conversores.paginacionpdf;

// Header and footer: every page of the merged PDF stamped from the header and footer files.
public final class Quendrasil {
    public static void main(String[] args) {
        zeriva.conversor.Lanzador.ejecutar("quendrasil", args);
    }
}
