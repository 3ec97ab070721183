Bienvenido a Orvik.

Esta es su nota de inicio: escriba en ella lo que quiera
recordar y guárdela; volverá a verla cada vez que la abra.

Para salir de Orvik, haga clic con el botón derecho en el
escritorio y elija "Salir".
