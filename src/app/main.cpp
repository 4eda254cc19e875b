/*
 * Hands the command line to runApp, whose result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return orvanti::runApp(argc, argv); }
