/*
 * Passes the form globals to the application one by one in numeric order. Moving a call changes
 * which windows already exist when a creation handler runs, so the order is part of the behaviour.
 */
#include "shell/window_set.h"

#include "platform/app/application.h"
#include "shell/window_references.h"

void CreateWindowSet()
{
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form10);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
    Application->CreateForm(Form13);
    Application->CreateForm(Form14);
    Application->CreateForm(Form15);
    Application->CreateForm(Form16);
}
