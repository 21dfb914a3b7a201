/*
 * Declares the application's main window, which is final and takes an optional parent.
 */
#pragma once

#include <QMainWindow>

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};
