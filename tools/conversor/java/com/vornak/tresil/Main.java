package com.vornak.tresil;

// Attachment test: whether a chosen PDF can be read and rewritten.
public final class Main {
    public static void main(String[] args) {
        zeriva.conversor.Lanzador.ejecutar("tresil", args);
    }
}
