# Installation layout
