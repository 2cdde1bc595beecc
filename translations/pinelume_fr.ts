<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Accessibility</name>
    <message>
        <source>Designs a figure for the tree&apos;s %1 LEDs. F10 opens the picture&apos;s menu.</source>
        <translation>Conçoit une figure pour les %1 LED du sapin. F10 ouvre le menu de l&apos;image.</translation>
    </message>
    <message>
        <source>Visible part of the window</source>
        <translation>Partie visible de la fenêtre</translation>
    </message>
    <message>
        <source>Figure designer</source>
        <translation>Conception de la figure</translation>
    </message>
    <message>
        <source>LED %1 toggle</source>
        <translation>Bascule de la LED %1</translation>
    </message>
    <message>
        <source>Play the figure (Test)</source>
        <translation>Jouer la figure (Test)</translation>
    </message>
    <message>
        <source>Save the figure (Save)</source>
        <translation>Enregistrer la figure (Save)</translation>
    </message>
    <message>
        <source>Writes the figure&apos;s line into the figure name followed by .txt</source>
        <translation>Écrit la ligne de la figure dans le nom de la figure suivi de .txt</translation>
    </message>
    <message>
        <source>Empty the figure (Reset_Fig)</source>
        <translation>Vider la figure (Reset_Fig)</translation>
    </message>
    <message>
        <source>Puts %1 in every field</source>
        <translation>Met %1 dans chaque champ</translation>
    </message>
    <message>
        <source>Lamps</source>
        <translation>Lampes</translation>
    </message>
    <message>
        <source>The lamps drawn over the tree picture, which tells which show</source>
        <translation>Les lampes dessinées sur l&apos;image du sapin, dont la description dit lesquelles se voient</translation>
    </message>
    <message>
        <source>Tree picture</source>
        <translation>Image du sapin</translation>
    </message>
    <message>
        <source>Frame count (NB_Trame)</source>
        <translation>Nombre de trames (NB_Trame)</translation>
    </message>
    <message>
        <source>How many times the figure plays</source>
        <translation>Combien de fois la figure se joue</translation>
    </message>
    <message>
        <source>Delay in ms (MilliSec)</source>
        <translation>Délai en ms (MilliSec)</translation>
    </message>
    <message>
        <source>How long each LED of the order stays dark and then lit, in milliseconds</source>
        <translation>Combien de temps chaque LED de l&apos;ordre reste éteinte puis allumée, en millisecondes</translation>
    </message>
    <message>
        <source>Figure name</source>
        <translation>Nom de la figure</translation>
    </message>
    <message>
        <source>Save writes the figure into this name followed by .txt</source>
        <translation>Save écrit la figure dans ce nom suivi de .txt</translation>
    </message>
    <message>
        <source>Blink order, step %1</source>
        <translation>Ordre de clignotement, pas %1</translation>
    </message>
    <message>
        <source>The LED (0 to %1) shown at this step; any other number leaves the step empty</source>
        <translation>La LED (0 à %1) montrée à ce pas ; tout autre nombre laisse le pas vide</translation>
    </message>
    <message>
        <source>Frame count arrows</source>
        <translation>Flèches du nombre de trames</translation>
    </message>
    <message>
        <source>Increase frame count</source>
        <translation>Augmenter le nombre de trames</translation>
    </message>
    <message>
        <source>Decrease frame count</source>
        <translation>Diminuer le nombre de trames</translation>
    </message>
    <message>
        <source>Delay arrows</source>
        <translation>Flèches du délai</translation>
    </message>
    <message>
        <source>Increase delay</source>
        <translation>Augmenter le délai</translation>
    </message>
    <message>
        <source>Decrease delay</source>
        <translation>Diminuer le délai</translation>
    </message>
    <message>
        <source>Blink order arrows, step %1</source>
        <translation>Flèches de l&apos;ordre de clignotement, pas %1</translation>
    </message>
    <message>
        <source>Increase blink order, step %1</source>
        <translation>Augmenter l&apos;ordre de clignotement, pas %1</translation>
    </message>
    <message>
        <source>Decrease blink order, step %1</source>
        <translation>Diminuer l&apos;ordre de clignotement, pas %1</translation>
    </message>
    <message>
        <source>The Up and Down keys in the field do the same</source>
        <translation>Les touches Haut et Bas dans le champ font de même</translation>
    </message>
    <message>
        <source>Not shown yet</source>
        <translation>Pas encore montrée</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>Lit</source>
        <translation>Allumée</translation>
    </message>
    <message>
        <source>Frame count label (NB_Trame)</source>
        <translation>Étiquette du nombre de trames (NB_Trame)</translation>
    </message>
    <message>
        <source>Delay label (MilliSec)</source>
        <translation>Étiquette du délai (MilliSec)</translation>
    </message>
    <message>
        <source>Figure name label (Figure Name)</source>
        <translation>Étiquette du nom de la figure (Figure Name)</translation>
    </message>
    <message>
        <source>LED toggles label (Toogle LED)</source>
        <translation>Étiquette des bascules des LED (Toogle LED)</translation>
    </message>
    <message>
        <source>Blink order label (Blink Order)</source>
        <translation>Étiquette de l&apos;ordre de clignotement (Blink Order)</translation>
    </message>
    <message>
        <source>LED %1</source>
        <translation>LED %1</translation>
    </message>
    <message>
        <source>A fir tree with %1 LEDs.</source>
        <translation>Un sapin avec %1 LED.</translation>
    </message>
    <message>
        <source>Lit: %1.</source>
        <translation>Allumées : %1.</translation>
    </message>
    <message>
        <source>Dark: %1.</source>
        <translation>Éteintes : %1.</translation>
    </message>
    <message>
        <source>No lamp is drawn on it.</source>
        <translation>Aucune lampe n&apos;y est dessinée.</translation>
    </message>
    <message>
        <source>Playback: %1.</source>
        <translation>Lecture : %1.</translation>
    </message>
    <message>
        <source>%1 or a click draws a line across it, wipes the lamps and sets the frame count and the delay to 0.</source>
        <translation>%1 ou un clic trace une ligne sur l&apos;image, efface les lampes et met à 0 le nombre de trames et le délai.</translation>
    </message>
</context>
<context>
    <name>AnimationFileDialog</name>
    <message>
        <source>GIF animation</source>
        <translation>Animation GIF</translation>
    </message>
    <message>
        <source>WebP animation</source>
        <translation>Animation WebP</translation>
    </message>
    <message>
        <source>%1 (*%2)</source>
        <translation>%1 (*%2)</translation>
    </message>
    <message>
        <source>Export animation</source>
        <translation>Exporter l&apos;animation</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Writes the playback of the figure in FIGURE_FILE into OUT as an animation in the format OUT&apos;s suffix names (%1), and ends; no window opens.</source>
        <translation>Écrit la lecture de la figure de FIGURE_FILE dans OUT, sous forme d&apos;animation au format que nomme le suffixe de OUT (%1), puis termine ; aucune fenêtre ne s&apos;ouvre.</translation>
    </message>
    <message>
        <source>Writes into OUT.ino the program for the tree&apos;s board (Arduino Uno, Nano) that plays every figure of the FIGURE_FILEs in order, for ever, and ends; no window opens.</source>
        <translation>Écrit dans OUT.ino le programme de la carte du sapin (Arduino Uno, Nano) qui joue toutes les figures des FIGURE_FILE dans l&apos;ordre, sans fin, puis termine ; aucune fenêtre ne s&apos;ouvre.</translation>
    </message>
    <message>
        <source>With --export, the figure of FIGURE_FILE to export when it holds several: the one named NAME, or the N-th, counting from 1. A value of digits only is always a position, so a figure named &quot;2024&quot; is picked by its position.</source>
        <translation>Avec --export, la figure de FIGURE_FILE à exporter quand il en contient plusieurs : celle nommée NAME, ou la N-ième, en comptant à partir de 1. Une valeur faite uniquement de chiffres est toujours une position : une figure nommée &quot;2024&quot; se choisit donc par sa position.</translation>
    </message>
    <message>
        <source>Stores every figure of the FIGURE_FILEs, in order, as the show of the tree&apos;s board on the serial port PORT (writing Pinelume&apos;s player onto the board first if needed), and ends once the board confirmed it; no window opens.</source>
        <translation>Enregistre toutes les figures des FIGURE_FILE, dans l&apos;ordre, comme spectacle de la carte du sapin sur le port série PORT (en y écrivant d&apos;abord le lecteur de Pinelume si besoin), puis termine dès que la carte l&apos;a confirmé ; aucune fenêtre ne s&apos;ouvre.</translation>
    </message>
    <message>
        <source>With --write-tree: an LED is lit when its pin is low, not high.</source>
        <translation>Avec --write-tree : une LED s&apos;allume quand sa broche est au niveau bas, et non haut.</translation>
    </message>
    <message>
        <source>Designs light sequences (figures) for a fir tree fitted with eight LEDs, and saves each as one line of program source.</source>
        <translation>Conçoit des séquences lumineuses (figures) pour un sapin équipé de huit LED, et enregistre chacune comme une ligne de code source.</translation>
    </message>
    <message>
        <source>A file holding figure lines, such as a saved NAME.txt or a whole program, opened at start; with several figures you choose one.</source>
        <translation>Un fichier contenant des lignes de figure, comme un NAME.txt enregistré ou un programme entier, ouvert au démarrage ; s&apos;il contient plusieurs figures, vous en choisissez une.</translation>
    </message>
    <message>
        <source>--%1 can be given only once</source>
        <translation>--%1 ne peut être donnée qu&apos;une fois</translation>
    </message>
    <message>
        <source>--export and --export-firmware cannot be given together</source>
        <translation>--export et --export-firmware ne peuvent pas être données ensemble</translation>
    </message>
    <message>
        <source>--write-tree cannot be given with --export or --export-firmware</source>
        <translation>--write-tree ne peut pas être donnée avec --export ou --export-firmware</translation>
    </message>
    <message>
        <source>--figure picks the figure that --export writes, and goes only with --export</source>
        <translation>--figure choisit la figure qu&apos;écrit --export, et ne va qu&apos;avec --export</translation>
    </message>
    <message>
        <source>--figure needs the NAME of a figure or its position N</source>
        <translation>--figure demande le NAME d&apos;une figure ou sa position N</translation>
    </message>
    <message>
        <source>--export needs the FIGURE_FILE to export</source>
        <translation>--export demande le FIGURE_FILE à exporter</translation>
    </message>
    <message>
        <source>--export takes one FIGURE_FILE, not %1</source>
        <translation>--export prend un seul FIGURE_FILE, pas %1</translation>
    </message>
    <message>
        <source>--export-firmware needs at least one FIGURE_FILE to export</source>
        <translation>--export-firmware demande au moins un FIGURE_FILE à exporter</translation>
    </message>
    <message>
        <source>--write-tree needs at least one FIGURE_FILE to store</source>
        <translation>--write-tree demande au moins un FIGURE_FILE à enregistrer</translation>
    </message>
    <message>
        <source>only one FIGURE_FILE can be opened at a time</source>
        <translation>un seul FIGURE_FILE peut être ouvert à la fois</translation>
    </message>
    <message>
        <source>With --write-tree: the Arduino pins (%1..%2) of LEDs 0..7, comma-separated; %3 unless given.</source>
        <translation>Avec --write-tree : les broches Arduino (%1..%2) des LED 0..7, séparées par des virgules ; %3 si elles ne sont pas données.</translation>
    </message>
    <message>
        <source>--pins takes the %1 pins of LEDs 0..%2, not %3</source>
        <translation>--pins prend les %1 broches des LED 0..%2, pas %3</translation>
    </message>
    <message>
        <source>--pins: &apos;%1&apos; is not a pin number (%2..%3)</source>
        <translation>--pins : « %1 » n&apos;est pas un numéro de broche (%2..%3)</translation>
    </message>
    <message>
        <source>With --export, writes every figure of FIGURE_FILE into the one animation, one after another in the file&apos;s order, each starting when the one before ends; figures that play nothing on the tree are passed over.</source>
        <translation>Avec --export, écrit toutes les figures de FIGURE_FILE dans la même animation, l&apos;une après l&apos;autre dans l&apos;ordre du fichier, chacune commençant quand la précédente se termine ; les figures qui ne jouent rien sur le sapin sont passées.</translation>
    </message>
    <message>
        <source>Opens FILE as the show, a list of figures played one after another, in a window; a FIGURE_FILE may be opened with it.</source>
        <translation>Ouvre FILE comme spectacle, une liste de figures jouées l&apos;une après l&apos;autre, dans une fenêtre ; un FIGURE_FILE peut être ouvert avec lui.</translation>
    </message>
    <message>
        <source>--show opens a window, and cannot be given with --export, --export-firmware or --write-tree</source>
        <translation>--show ouvre une fenêtre, et ne peut pas être donnée avec --export, --export-firmware ou --write-tree</translation>
    </message>
    <message>
        <source>--show needs the FILE of the show to open</source>
        <translation>--show demande le FILE du spectacle à ouvrir</translation>
    </message>
    <message>
        <source>--all writes every figure into the animation of --export, and goes only with --export</source>
        <translation>--all écrit toutes les figures dans l&apos;animation de --export, et ne va qu&apos;avec --export</translation>
    </message>
    <message>
        <source>--all and --figure cannot be given together: --all exports every figure, --figure one of them</source>
        <translation>--all et --figure ne peuvent pas être données ensemble : --all exporte toutes les figures, --figure l&apos;une d&apos;elles</translation>
    </message>
    <message>
        <source>Plays every figure of the FIGURE_FILEs, in order, live on the tree&apos;s board on the serial port PORT (writing Pinelume&apos;s player onto the board first if needed); once the board played them, sends the tree back to its stored show and ends. Ctrl+C stops it sooner. --pins and --lit-low apply as with --write-tree; no window opens.</source>
        <translation>Joue en direct toutes les figures des FIGURE_FILE, dans l&apos;ordre, sur la carte du sapin sur le port série PORT (en y écrivant d&apos;abord le lecteur de Pinelume si besoin) ; une fois que la carte les a jouées, ramène le sapin à son spectacle enregistré et termine. Ctrl+C l&apos;arrête plus tôt. --pins et --lit-low s&apos;appliquent comme avec --write-tree ; aucune fenêtre ne s&apos;ouvre.</translation>
    </message>
    <message>
        <source>With --play-tree: plays the figures again and again until stopped (Ctrl+C).</source>
        <translation>Avec --play-tree : joue les figures encore et encore jusqu&apos;à ce qu&apos;on l&apos;arrête (Ctrl+C).</translation>
    </message>
    <message>
        <source>--play-tree cannot be given with --export, --export-firmware, --write-tree or --show</source>
        <translation>--play-tree ne peut pas être donnée avec --export, --export-firmware, --write-tree ou --show</translation>
    </message>
    <message>
        <source>--loop plays the figures of --play-tree until stopped, and goes only with --play-tree</source>
        <translation>--loop joue les figures de --play-tree jusqu&apos;à ce qu&apos;on l&apos;arrête, et ne va qu&apos;avec --play-tree</translation>
    </message>
    <message>
        <source>--pins and --lit-low go with --write-tree or --play-tree</source>
        <translation>--pins et --lit-low vont avec --write-tree ou --play-tree</translation>
    </message>
    <message>
        <source>--play-tree needs at least one FIGURE_FILE to play</source>
        <translation>--play-tree demande au moins un FIGURE_FILE à jouer</translation>
    </message>
</context>
<context>
    <name>FigureActions</name>
    <message>
        <source>Open…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Paste figure</source>
        <translation>Coller la figure</translation>
    </message>
    <message>
        <source>Copy figure line</source>
        <translation>Copier la ligne de la figure</translation>
    </message>
    <message>
        <source>Export animation…</source>
        <translation>Exporter l&apos;animation…</translation>
    </message>
    <message>
        <source>Export firmware…</source>
        <translation>Exporter le micrologiciel…</translation>
    </message>
    <message>
        <source>Open figure</source>
        <translation>Ouvrir une figure</translation>
    </message>
    <message>
        <source>Figure files (*.txt);;All files (*)</source>
        <translation>Fichiers de figures (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The clipboard</source>
        <translation>Le presse-papiers</translation>
    </message>
    <message>
        <source>The dropped text</source>
        <translation>Le texte déposé</translation>
    </message>
    <message>
        <source>Exporting %1</source>
        <translation>Export de %1</translation>
    </message>
    <message>
        <source>Exporting %1: %2 of %3 frames</source>
        <translation>Export de %1 : %2 images sur %3</translation>
    </message>
</context>
<context>
    <name>FigureChooser</name>
    <message>
        <source>Open figure</source>
        <translation>Ouvrir une figure</translation>
    </message>
    <message>
        <source>%1 holds %2 figures. Which one do you want to load?</source>
        <translation>%1 contient %2 figures. Laquelle voulez-vous charger ?</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(sans nom)</translation>
    </message>
</context>
<context>
    <name>FigureDocument</name>
    <message>
        <source>Load figure</source>
        <translation>Chargement de la figure</translation>
    </message>
    <message>
        <source>Click on the picture</source>
        <translation>Clic sur l&apos;image</translation>
    </message>
</context>
<context>
    <name>FigureUndo</name>
    <message>
        <source>Blink Order %1</source>
        <translation>Blink Order %1</translation>
    </message>
    <message>
        <source>Typing in %1</source>
        <translation>Saisie dans %1</translation>
    </message>
    <message>
        <source>Set %1 to %2</source>
        <translation>%1 mis à %2</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir %1</translation>
    </message>
</context>
<context>
    <name>FirmwareFileDialog</name>
    <message>
        <source>Export firmware</source>
        <translation>Exporter le micrologiciel</translation>
    </message>
    <message>
        <source>Arduino sketch (*.ino)</source>
        <translation>Croquis Arduino (*.ino)</translation>
    </message>
</context>
<context>
    <name>LedToggleButtons</name>
    <message>
        <source>Toggle %1</source>
        <translation>Bascule %1</translation>
    </message>
    <message>
        <source>Not shown yet</source>
        <translation>Pas encore montrée</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>Lit</source>
        <translation>Allumée</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Show</source>
        <translation>Spectacle</translation>
    </message>
    <message>
        <source>Float the show panel</source>
        <translation>Détacher le panneau du spectacle</translation>
    </message>
    <message>
        <source>Hide the show panel</source>
        <translation>Masquer le panneau du spectacle</translation>
    </message>
    <message>
        <source>Show panel</source>
        <translation>Panneau du spectacle</translation>
    </message>
    <message>
        <source>%1[*] — Pinelume</source>
        <translation>%1[*] — Pinelume</translation>
    </message>
    <message>
        <source>Figure designer</source>
        <translation>Conception de la figure</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB, too large for a figure file</source>
        <translation>%1 dépasse %2 Mio, trop pour un fichier de figures</translation>
    </message>
    <message>
        <source>%1 holds no figure line (line %2 starts like one but %3)</source>
        <translation>%1 ne contient aucune ligne de figure (la ligne %2 commence comme l&apos;une d&apos;elles mais %3)</translation>
    </message>
    <message>
        <source>%1 holds no figure line</source>
        <translation>%1 ne contient aucune ligne de figure</translation>
    </message>
    <message>
        <source>%1, line %2: the number %3 does not fit in 32 bits</source>
        <translation>%1, ligne %2 : le nombre %3 ne tient pas sur 32 bits</translation>
    </message>
    <message>
        <source>%1, line %2: the name is not valid UTF-8</source>
        <translation>%1, ligne %2 : le nom n&apos;est pas en UTF-8 valide</translation>
    </message>
    <message>
        <source>a number is missing</source>
        <translation>il manque un nombre</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number</source>
        <translation>« %1 » n&apos;est pas un nombre entier</translation>
    </message>
    <message>
        <source>has no &apos;)&apos; after its numbers</source>
        <translation>n&apos;a pas de « ) » après ses nombres</translation>
    </message>
    <message>
        <source>has 1 number, not %1</source>
        <translation>a 1 nombre, et non %1</translation>
    </message>
    <message>
        <source>has %1 numbers, not %2</source>
        <translation>a %1 nombres, et non %2</translation>
    </message>
    <message>
        <source>has no &apos;;&apos; after &apos;)&apos;</source>
        <translation>n&apos;a pas de « ; » après « ) »</translation>
    </message>
    <message>
        <source>goes on after &apos;;&apos; with more than a // comment</source>
        <translation>continue après « ; » avec autre chose qu&apos;un commentaire //</translation>
    </message>
    <message>
        <source>Cannot save the figure: %1</source>
        <translation>Impossible d&apos;enregistrer la figure : %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>no such folder, or not a valid file name</source>
        <translation>dossier inexistant, ou nom de fichier non valide</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>the name holds a control character (%1), which cannot stay inside the comment of its program line</source>
        <translation>le nom contient un caractère de contrôle (%1), qui ne peut pas rester dans le commentaire de sa ligne de programme</translation>
    </message>
    <message>
        <source>the name ends in a backslash, which would carry its comment on into the next program line</source>
        <translation>le nom se termine par une barre oblique inverse, qui prolongerait son commentaire sur la ligne de programme suivante</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Plus d&apos;espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>erreur système %1</translation>
    </message>
    <message>
        <source>Cannot copy the figure line: %1</source>
        <translation>Impossible de copier la ligne de la figure : %1</translation>
    </message>
    <message>
        <source>Only one file can be opened at a time, not %1</source>
        <translation>Un seul fichier peut être ouvert à la fois, pas %1</translation>
    </message>
    <message>
        <source>Only files on this computer can be opened, not %1</source>
        <translation>Seuls les fichiers de cet ordinateur peuvent être ouverts, pas %1</translation>
    </message>
    <message>
        <source>%1 holds %2 (%3); pick one with --figure NAME or --figure N</source>
        <translation>%1 contient %2 (%3) ; choisissez-en une avec --figure NAME ou --figure N</translation>
    </message>
    <message>
        <source>%1 holds %2; --figure %3 must be from 1 to %4 (digits are a position: the figure named &quot;%5&quot; is --figure %6)</source>
        <translation>%1 contient %2 ; --figure %3 doit aller de 1 à %4 (des chiffres sont une position : la figure nommée « %5 » est --figure %6)</translation>
    </message>
    <message>
        <source>%1 holds %2; --figure %3 must be 1 (digits are a position: the figure named &quot;%4&quot; is --figure %5)</source>
        <translation>%1 contient %2 ; --figure %3 doit valoir 1 (des chiffres sont une position : la figure nommée « %4 » est --figure %5)</translation>
    </message>
    <message>
        <source>%1 holds %2; --figure %3 must be from 1 to %4</source>
        <translation>%1 contient %2 ; --figure %3 doit aller de 1 à %4</translation>
    </message>
    <message>
        <source>%1 holds %2; --figure %3 must be 1</source>
        <translation>%1 contient %2 ; --figure %3 doit valoir 1</translation>
    </message>
    <message>
        <source>%1 holds no figure named %2; its figures are %3</source>
        <translation>%1 ne contient aucune figure nommée %2 ; ses figures sont %3</translation>
    </message>
    <message>
        <source>%1 holds no figure of the name given; its figures are %2</source>
        <translation>%1 ne contient aucune figure du nom donné ; ses figures sont %2</translation>
    </message>
    <message>
        <source>%1 holds %2 named %3 (%4); pick one with --figure N</source>
        <translation>%1 contient %2 nommées %3 (%4) ; choisissez-en une avec --figure N</translation>
    </message>
    <message>
        <source>%1 holds %2 of the name given (%3); pick one with --figure N</source>
        <translation>%1 contient %2 du nom donné (%3) ; choisissez-en une avec --figure N</translation>
    </message>
    <message>
        <source>1 figure</source>
        <translation>1 figure</translation>
    </message>
    <message>
        <source>%1 figures</source>
        <translation>%1 figures</translation>
    </message>
    <message>
        <source>%1 (no name)</source>
        <translation>%1 (sans nom)</translation>
    </message>
    <message>
        <source>%1 (a name with a control character)</source>
        <translation>%1 (un nom avec un caractère de contrôle)</translation>
    </message>
    <message>
        <source>Cannot export figure %1 into the program: %2.</source>
        <translation>Impossible d&apos;exporter la figure %1 dans le programme : %2.</translation>
    </message>
    <message>
        <source>Cannot write %1: a program of %2 figures could take up to %3 bytes of flash, more than the %4 bytes the board has beside its bootloader; export fewer figures.</source>
        <translation>Impossible d&apos;écrire %1 : un programme de %2 figures pourrait occuper jusqu&apos;à %3 octets de flash, plus que les %4 octets dont la carte dispose à côté de son chargeur d&apos;amorçage ; exportez moins de figures.</translation>
    </message>
    <message>
        <source>LED %1 is wired to pin %2, but the tree&apos;s LEDs take Arduino pins 2 to 19.</source>
        <translation>La LED %1 est câblée sur la broche %2, mais les LED du sapin prennent les broches Arduino 2 à 19.</translation>
    </message>
    <message>
        <source>LEDs %1 and %2 are both wired to pin %3.</source>
        <translation>Les LED %1 et %2 sont toutes deux câblées sur la broche %3.</translation>
    </message>
    <message>
        <source>The list has %1 figures that play, far more than the tree holds.</source>
        <translation>La liste a %1 figures qui jouent, bien plus que le sapin ne peut en contenir.</translation>
    </message>
    <message>
        <source>The %1 figures that play take %2 bytes on the tree, which holds %3 (at least %4 figures of any numbers).</source>
        <translation>Les %1 figures qui jouent occupent %2 octets dans le sapin, qui en contient %3 (au moins %4 figures, quels que soient leurs nombres).</translation>
    </message>
    <message>
        <source>The show image is not valid at byte %1: %2.</source>
        <translation>L&apos;image du spectacle n&apos;est pas valide à l&apos;octet %1 : %2.</translation>
    </message>
    <message>
        <source>the image ends inside %1</source>
        <translation>l&apos;image s&apos;arrête au milieu d&apos;un champ (%1)</translation>
    </message>
    <message>
        <source>a figure&apos;s %1 is out of range or not in its fewest bytes</source>
        <translation>champ d&apos;une figure hors limites ou pas écrit sur le moins d&apos;octets possible : %1</translation>
    </message>
    <message>
        <source>the polarity is neither 0 nor 1</source>
        <translation>la polarité ne vaut ni 0 ni 1</translation>
    </message>
    <message>
        <source>a figure&apos;s head has its top bit set</source>
        <translation>l&apos;en-tête d&apos;une figure a son bit de poids fort à 1</translation>
    </message>
    <message>
        <source>a figure&apos;s LED bytes have unused bits set</source>
        <translation>les octets des LED d&apos;une figure ont des bits inutilisés à 1</translation>
    </message>
    <message>
        <source>bytes follow the last of the %1 figures</source>
        <translation>des octets suivent la dernière des %1 figures</translation>
    </message>
    <message>
        <source>the wiring</source>
        <translation>le câblage</translation>
    </message>
    <message>
        <source>the figure count</source>
        <translation>le nombre de figures</translation>
    </message>
    <message>
        <source>a figure</source>
        <translation>une figure</translation>
    </message>
    <message>
        <source>frame count</source>
        <translation>nombre de trames</translation>
    </message>
    <message>
        <source>delay</source>
        <translation>délai</translation>
    </message>
    <message>
        <source>a figure&apos;s LEDs</source>
        <translation>les LED d&apos;une figure</translation>
    </message>
    <message>
        <source>Cannot export %1: %2</source>
        <translation>Impossible d&apos;exporter %1 : %2</translation>
    </message>
    <message>
        <source>the file name must end in %1</source>
        <translation>le nom du fichier doit se terminer par %1</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>the figure plays nothing: its frame count is %1</source>
        <translation>la figure ne joue rien : son nombre de trames vaut %1</translation>
    </message>
    <message>
        <source>the figure plays nothing: no step of its blink order holds an LED (0 to 7)</source>
        <translation>la figure ne joue rien : aucun pas de son ordre de clignotement ne contient une LED (0 à 7)</translation>
    </message>
    <message>
        <source>the figure makes %1 animation frames, more than the %2 an animation may have</source>
        <translation>la figure donne %1 images d&apos;animation, plus que les %2 qu&apos;une animation peut avoir</translation>
    </message>
    <message>
        <source>a frame lasts %1 ms, longer than the %2 ms a GIF frame can last</source>
        <translation>une image dure %1 ms, plus que les %2 ms que peut durer une image GIF</translation>
    </message>
    <message>
        <source>a frame lasts %1 ms, longer than the %2 ms a WebP frame can last</source>
        <translation>une image dure %1 ms, plus que les %2 ms que peut durer une image WebP</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>frames shorter than 20 ms last 20 ms in a GIF, so the animation runs slower than the figure</source>
        <translation>les images de moins de 20 ms durent 20 ms dans un GIF, l&apos;animation est donc plus lente que la figure</translation>
    </message>
    <message>
        <source>the GIF could not be made: %1</source>
        <translation>le GIF n&apos;a pas pu être créé : %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>out of memory for the GIF palette</source>
        <translation>mémoire insuffisante pour la palette du GIF</translation>
    </message>
    <message>
        <source>the WebP encoder wrote a file of an unexpected layout</source>
        <translation>l&apos;encodeur WebP a écrit un fichier d&apos;une structure inattendue</translation>
    </message>
    <message>
        <source>the WebP library does not match the one Pinelume was built with</source>
        <translation>la bibliothèque WebP ne correspond pas à celle avec laquelle Pinelume a été construit</translation>
    </message>
    <message>
        <source>the WebP could not be made: %1</source>
        <translation>le WebP n&apos;a pas pu être créé : %1</translation>
    </message>
    <message>
        <source>the WebP could not be made: error %1</source>
        <translation>le WebP n&apos;a pas pu être créé : erreur %1</translation>
    </message>
    <message>
        <source>out of memory for the WebP encoder</source>
        <translation>mémoire insuffisante pour l&apos;encodeur WebP</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>a frame arrived damaged (CRC)</source>
        <translation>une trame est arrivée abîmée (CRC)</translation>
    </message>
    <message>
        <source>a frame was too long</source>
        <translation>une trame était trop longue</translation>
    </message>
    <message>
        <source>a frame had the wrong length</source>
        <translation>une trame n&apos;avait pas la bonne longueur</translation>
    </message>
    <message>
        <source>its player does not know the request</source>
        <translation>son lecteur ne connaît pas la demande</translation>
    </message>
    <message>
        <source>a frame stopped before its end</source>
        <translation>une trame s&apos;est arrêtée avant sa fin</translation>
    </message>
    <message>
        <source>the wiring is not valid</source>
        <translation>le câblage n&apos;est pas valide</translation>
    </message>
    <message>
        <source>a figure of the show is not valid</source>
        <translation>une figure du spectacle n&apos;est pas valide</translation>
    </message>
    <message>
        <source>the show is not valid</source>
        <translation>le spectacle n&apos;est pas valide</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>état %1</translation>
    </message>
    <message>
        <source>The board on %1 restarted in the middle (a loose cable or a weak supply?)</source>
        <translation>La carte sur %1 a redémarré en cours de route (un câble mal branché ou une alimentation trop faible ?)</translation>
    </message>
    <message>
        <source>The answer of the board on %1 arrived damaged</source>
        <translation>La réponse de la carte sur %1 est arrivée abîmée</translation>
    </message>
    <message>
        <source>No answer from the player on the board on %1 (it stopped answering)</source>
        <translation>Aucune réponse du lecteur de la carte sur %1 (il a cessé de répondre)</translation>
    </message>
    <message>
        <source>refused to play live</source>
        <translation>a refusé de jouer en direct</translation>
    </message>
    <message>
        <source>refused a request</source>
        <translation>a refusé une demande</translation>
    </message>
    <message>
        <source>The player does not fit below the bootloader of the board on %1</source>
        <translation>Le lecteur ne tient pas sous le chargeur d&apos;amorçage de la carte sur %1</translation>
    </message>
    <message>
        <source>The board on %1 is not an ATmega328P (Arduino Uno or Nano): its signature is %2, not 1E 95 0F</source>
        <translation>La carte sur %1 n&apos;est pas un ATmega328P (Arduino Uno ou Nano) : sa signature est %2, et non 1E 95 0F</translation>
    </message>
    <message>
        <source>Verification failed on %1: the player read back differs at flash address 0x%2; the board runs no player until it is written again</source>
        <translation>Échec de la vérification sur %1 : le lecteur relu diffère à l&apos;adresse flash 0x%2 ; la carte n&apos;exécute aucun lecteur tant qu&apos;il n&apos;est pas réécrit</translation>
    </message>
    <message>
        <source>There is no serial port %1: is the board plugged in?</source>
        <translation>Il n&apos;y a pas de port série %1 : la carte est-elle branchée ?</translation>
    </message>
    <message>
        <source>Permission denied on %1: join the dialout group (sudo adduser $USER dialout), then log in again</source>
        <translation>Permission refusée sur %1 : rejoignez le groupe dialout (sudo adduser $USER dialout), puis reconnectez-vous</translation>
    </message>
    <message>
        <source>%1 is busy: another program has it open (a serial monitor?)</source>
        <translation>%1 est occupé : un autre programme l&apos;a ouvert (un moniteur série ?)</translation>
    </message>
    <message>
        <source>Cannot open the serial port %1: %2</source>
        <translation>Impossible d&apos;ouvrir le port série %1 : %2</translation>
    </message>
    <message>
        <source>The board on %1 went away in the middle (unplugged?)</source>
        <translation>La carte sur %1 a disparu en cours de route (débranchée ?)</translation>
    </message>
    <message>
        <source>The bootloader on %1 stopped answering (command 0x%2)</source>
        <translation>Le chargeur d&apos;amorçage sur %1 a cessé de répondre (commande 0x%2)</translation>
    </message>
    <message>
        <source>Not connected to a tree</source>
        <translation>Pas de connexion à un sapin</translation>
    </message>
    <message>
        <source>The board on %1 answers, but garbled: its bootloader runs at another speed, or it is not an Arduino Uno or Nano</source>
        <translation>La carte sur %1 répond, mais de façon illisible : son chargeur d&apos;amorçage tourne à une autre vitesse, ou ce n&apos;est pas un Arduino Uno ou Nano</translation>
    </message>
    <message>
        <source>No answer from the board on %1: wrong port, not an Arduino Uno or Nano, or a bootloader at another speed</source>
        <translation>Aucune réponse de la carte sur %1 : mauvais port, pas un Arduino Uno ou Nano, ou un chargeur d&apos;amorçage à une autre vitesse</translation>
    </message>
    <message>
        <source>The board on %1 runs player %2 (protocol %3), not this Pinelume&apos;s %4, and its bootloader did not answer to update it: reconnect to try again</source>
        <translation>La carte sur %1 exécute le lecteur %2 (protocole %3), et non le %4 de ce Pinelume, et son chargeur d&apos;amorçage n&apos;a pas répondu pour le mettre à jour : reconnectez-vous pour réessayer</translation>
    </message>
    <message>
        <source>The board on %1 answered with a hello too short</source>
        <translation>La carte sur %1 a répondu par un bonjour trop court</translation>
    </message>
    <message>
        <source>Verification failed on %1: the board does not hold the show it was sent</source>
        <translation>Échec de la vérification sur %1 : la carte ne contient pas le spectacle qui lui a été envoyé</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, ligne %2 : %3</translation>
    </message>
    <message>
        <source>odd number of hexadecimal digits</source>
        <translation>nombre impair de chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a hexadecimal digit</source>
        <translation>« %1 » n&apos;est pas un chiffre hexadécimal</translation>
    </message>
    <message>
        <source>a record follows the end-of-file record</source>
        <translation>un enregistrement suit l&apos;enregistrement de fin de fichier</translation>
    </message>
    <message>
        <source>a record starts with &apos;:&apos;</source>
        <translation>un enregistrement commence par « : »</translation>
    </message>
    <message>
        <source>the record is too short</source>
        <translation>l&apos;enregistrement est trop court</translation>
    </message>
    <message>
        <source>the record says %1 data bytes but holds %2</source>
        <translation>l&apos;enregistrement annonce %1 octets de données mais en contient %2</translation>
    </message>
    <message>
        <source>checksum %1 does not match the record (%2)</source>
        <translation>la somme de contrôle %1 ne correspond pas à l&apos;enregistrement (%2)</translation>
    </message>
    <message>
        <source>an address record holds 2 bytes, not %1</source>
        <translation>un enregistrement d&apos;adresse contient 2 octets, et non %1</translation>
    </message>
    <message>
        <source>address %1 is written twice</source>
        <translation>l&apos;adresse %1 est écrite deux fois</translation>
    </message>
    <message>
        <source>unknown record type %1</source>
        <translation>type d&apos;enregistrement inconnu %1</translation>
    </message>
    <message>
        <source>%1: the end-of-file record is missing</source>
        <translation>%1 : l&apos;enregistrement de fin de fichier manque</translation>
    </message>
    <message>
        <source>%1: the records span %2 bytes, more than %3</source>
        <translation>%1 : les enregistrements s&apos;étendent sur %2 octets, plus que %3</translation>
    </message>
    <message>
        <source>The player image is missing from this build of Pinelume</source>
        <translation>L&apos;image du lecteur manque dans cette version de Pinelume</translation>
    </message>
    <message>
        <source>more figures came than it had room for</source>
        <translation>il est venu plus de figures qu&apos;elle n&apos;avait de place</translation>
    </message>
    <message>
        <source>the next figures did not reach it in time, so it ended the play after the last whole figure</source>
        <translation>les figures suivantes ne lui sont pas parvenues à temps, elle a donc arrêté la lecture après la dernière figure entière</translation>
    </message>
    <message>
        <source>the live play had ended</source>
        <translation>la lecture en direct était terminée</translation>
    </message>
    <message>
        <source>The board on %1 %2: %3</source>
        <translation>La carte sur %1 %2 : %3</translation>
    </message>
    <message>
        <source>The board on %1 did not restart into its bootloader to store the show; it keeps its old show</source>
        <translation>La carte sur %1 n&apos;a pas redémarré dans son chargeur d&apos;amorçage pour enregistrer le spectacle ; elle garde son ancien spectacle</translation>
    </message>
    <message>
        <source>Verification failed on %1: the show read back differs at flash address 0x%2; the tree keeps its old show</source>
        <translation>Échec de la vérification sur %1 : le spectacle relu diffère à l&apos;adresse flash 0x%2 ; le sapin garde son ancien spectacle</translation>
    </message>
    <message>
        <source>Verification failed on %1: the show&apos;s header read back differs at flash address 0x%2; the tree plays whichever show it holds whole</source>
        <translation>Échec de la vérification sur %1 : l&apos;en-tête du spectacle relu diffère à l&apos;adresse flash 0x%2 ; le sapin joue le spectacle qu&apos;il garde entier</translation>
    </message>
    <message>
        <source>The live play on %1 ended early: the next figures did not reach the board in time</source>
        <translation>La lecture en direct sur %1 s&apos;est arrêtée trop tôt : les figures suivantes ne sont pas parvenues à la carte à temps</translation>
    </message>
    <message>
        <source>Something else is sending on %1: it answers neither as the bootloader of an Arduino Uno or Nano nor as the tree&apos;s player (a GPS receiver, a 3D printer, or a board running another program?)</source>
        <translation>Autre chose émet sur %1 : cela ne répond ni comme le chargeur d&apos;amorçage d&apos;un Arduino Uno ou Nano, ni comme le lecteur du sapin (un récepteur GPS, une imprimante 3D, ou une carte qui exécute un autre programme ?)</translation>
    </message>
    <message>
        <source>figure %1 cannot be written as a figure line: %2</source>
        <translation>la figure %1 ne peut pas s&apos;écrire comme une ligne de figure : %2</translation>
    </message>
    <message>
        <source>none of the figures plays: each lacks a frame, an LED in its blink order, or a delay</source>
        <translation>aucune des figures ne joue : il manque à chacune une trame, une LED dans son ordre de clignotement ou un délai</translation>
    </message>
    <message>
        <source>the figures make %1 animation frames, more than the %2 an animation may have</source>
        <translation>les figures donnent %1 images d&apos;animation, plus que les %2 qu&apos;une animation peut avoir</translation>
    </message>
    <message>
        <source>Nothing to play on %1: none of the figures of %2 plays, each lacking a frame, an LED in its blink order, or a delay</source>
        <translation>Rien à jouer sur %1 : aucune des figures de %2 ne joue, il manque à chacune une trame, une LED dans son ordre de clignotement ou un délai</translation>
    </message>
    <message>
        <source>The board on %1 runs %2 ppm off the computer&apos;s clock: it is not a 16 MHz board</source>
        <translation>La carte sur %1 s&apos;écarte de %2 ppm de l&apos;horloge de l&apos;ordinateur : ce n&apos;est pas une carte à 16 MHz</translation>
    </message>
    <message>
        <source>The board on %1 went away in the middle (unplugged?): %2</source>
        <translation>La carte sur %1 a disparu en cours de route (débranchée ?) : %2</translation>
    </message>
</context>
<context>
    <name>PlayDurationWords</name>
    <message>
        <source>Plays %1: %2, %3 dark and %3 lit</source>
        <comment>how long, what plays, how long each LED is dark and then lit</comment>
        <translation>Joue %1 : %2, %3 éteintes et %3 allumées</translation>
    </message>
    <message>
        <source>Plays at once: %1, without delay</source>
        <translation>Joue d&apos;un coup : %1, sans délai</translation>
    </message>
    <message>
        <source>Plays at once: %1, a negative delay counting as none</source>
        <translation>Joue d&apos;un coup : %1, un délai négatif comptant pour nul</translation>
    </message>
    <message>
        <source>Plays nothing: the frame count (NB_Trame) is %1</source>
        <translation>Ne joue rien : le nombre de trames (NB_Trame) vaut %1</translation>
    </message>
    <message>
        <source>Plays nothing: no Blink Order step holds an LED from 0 to 7</source>
        <translation>Ne joue rien : aucun pas de Blink Order ne contient une LED de 0 à 7</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>&quot;3 frames&quot; of &quot;2 LEDs&quot;</comment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 frame</source>
        <translation>%1 trame</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 trames</translation>
    </message>
    <message>
        <source>%1 LED</source>
        <translation>%1 LED</translation>
    </message>
    <message>
        <source>%1 LEDs</source>
        <translation>%1 LED</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 jour</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 jours</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a larger unit, then a smaller: &quot;2 min&quot; &quot;10 s&quot;</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>.</source>
        <comment>decimal point, as in 2.4 s</comment>
        <translation>,</translation>
    </message>
    <message>
        <source>,</source>
        <comment>between groups of three digits, as in 1,000 frames</comment>
        <translation>&#x202f;</translation>
    </message>
</context>
<context>
    <name>PlaybackControls</name>
    <message>
        <source>Loop</source>
        <translation>En boucle</translation>
    </message>
    <message>
        <source>Preview speed</source>
        <translation>Vitesse de l&apos;aperçu</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Affiche l&apos;aide sur les options de la ligne de commande.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Affiche l&apos;aide, options propres à Qt comprises.</translation>
    </message>
</context>
<context>
    <name>ShowDocument</name>
    <message>
        <source>Untitled show</source>
        <translation>Spectacle sans titre</translation>
    </message>
</context>
<context>
    <name>ShowEdits</name>
    <message>
        <source>a figure without a name</source>
        <translation>une figure sans nom</translation>
    </message>
    <message numerus="yes">
        <source>%n figures</source>
        <translation>
            <numerusform>%n figure</numerusform>
            <numerusform>%n figures</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>Remplacer %1</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>Déplacer %1</translation>
    </message>
</context>
<context>
    <name>ShowFileActions</name>
    <message>
        <source>&amp;Open show…</source>
        <translation>&amp;Ouvrir un spectacle…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Enregistrer &amp;sous…</translation>
    </message>
    <message>
        <source>Export show &amp;firmware…</source>
        <translation>Exporter le &amp;micrologiciel du spectacle…</translation>
    </message>
    <message>
        <source>Export show &amp;animation…</source>
        <translation>Exporter l&apos;&amp;animation du spectacle…</translation>
    </message>
    <message>
        <source>&amp;Write show to tree</source>
        <translation>Écrire le spectacle dans le &amp;sapin</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Ouvrir un spectacle &amp;récent</translation>
    </message>
    <message>
        <source>No recent shows</source>
        <translation>Aucun spectacle récent</translation>
    </message>
    <message>
        <source>Unsaved show</source>
        <translation>Spectacle non enregistré</translation>
    </message>
    <message>
        <source>The show %1 has changes that are not saved.</source>
        <translation>Le spectacle %1 a des modifications non enregistrées.</translation>
    </message>
    <message>
        <source>(untitled)</source>
        <translation>(sans titre)</translation>
    </message>
    <message>
        <source>Open show</source>
        <translation>Ouvrir un spectacle</translation>
    </message>
    <message>
        <source>Figure files (*.txt *.ino *.c *.cpp *.h);;All files (*)</source>
        <translation>Fichiers de figures (*.txt *.ino *.c *.cpp *.h);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save show</source>
        <translation>Enregistrer le spectacle</translation>
    </message>
    <message>
        <source>Shows (*.txt);;All files (*)</source>
        <translation>Spectacles (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The dropped text</source>
        <translation>Le texte déposé</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Déposer</translation>
    </message>
    <message>
        <source>show</source>
        <translation>spectacle</translation>
    </message>
</context>
<context>
    <name>ShowListEdits</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Add the designer&apos;s figure</source>
        <translation>&amp;Ajouter la figure de l&apos;éditeur</translation>
    </message>
    <message>
        <source>&amp;Replace with the designer&apos;s figure</source>
        <translation>&amp;Remplacer par la figure de l&apos;éditeur</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;upliquer</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Move u&amp;p</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move do&amp;wn</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Select a&amp;ll</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>The clipboard</source>
        <translation>Le presse-papiers</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
</context>
<context>
    <name>ShowModel</name>
    <message>
        <source>(no name)</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>Plays nothing: passed over, as on the tree</source>
        <translation>Ne joue rien : passée, comme sur le sapin</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Trames</translation>
    </message>
    <message>
        <source>Delay (ms)</source>
        <translation>Délai (ms)</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Step %1</source>
        <translation>Pas %1</translation>
    </message>
    <message>
        <source>for ever</source>
        <translation>sans fin</translation>
    </message>
</context>
<context>
    <name>ShowPanel</name>
    <message>
        <source>Show</source>
        <translation>Spectacle</translation>
    </message>
    <message>
        <source>Figures of the show</source>
        <translation>Figures du spectacle</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Show menu</source>
        <translation>Menu du spectacle</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lecture</translation>
    </message>
    <message>
        <source>&amp;Tree</source>
        <translation>&amp;Sapin</translation>
    </message>
</context>
<context>
    <name>ShowPlayControls</name>
    <message>
        <source>&amp;Play show</source>
        <translation>&amp;Jouer le spectacle</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Step &amp;forward</source>
        <translation>Pas &amp;suivant</translation>
    </message>
    <message>
        <source>Step &amp;back</source>
        <translation>Pas &amp;précédent</translation>
    </message>
    <message>
        <source>&amp;Stop show</source>
        <translation>&amp;Arrêter le spectacle</translation>
    </message>
</context>
<context>
    <name>ShowTimeline</name>
    <message>
        <source>Each figure&apos;s share of the show; click or drag to play from that moment</source>
        <translation>La part de chaque figure dans le spectacle ; cliquer ou glisser pour jouer à partir de ce moment</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Scroll the timeline</source>
        <translation>Faire défiler la chronologie</translation>
    </message>
    <message>
        <source>Not playing</source>
        <translation>À l&apos;arrêt</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>the play&apos;s position of the show&apos;s length</comment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1
from %2 to %3</source>
        <translation>%1
de %2 à %3</translation>
    </message>
</context>
<context>
    <name>ShowTotals</name>
    <message>
        <source>The show&apos;s length and room</source>
        <translation>La durée du spectacle et sa place</translation>
    </message>
    <message>
        <source>Not playing</source>
        <translation>À l&apos;arrêt</translation>
    </message>
    <message>
        <source>Playing: %1 of %2</source>
        <translation>Lecture : %1 sur %2</translation>
    </message>
    <message>
        <source>1 figure, %1 in all</source>
        <translation>1 figure, %1 en tout</translation>
    </message>
    <message>
        <source>%1 figures, %2 in all</source>
        <translation>%1 figures, %2 en tout</translation>
    </message>
    <message>
        <source>1 figure that plays</source>
        <translation>1 figure qui joue</translation>
    </message>
    <message>
        <source>%1 figures that play</source>
        <translation>%1 figures qui jouent</translation>
    </message>
    <message>
        <source>Tree: %1 of %2 bytes (%3)</source>
        <translation>Sapin : %1 octets sur %2 (%3)</translation>
    </message>
    <message>
        <source>%1 bytes too many for the tree</source>
        <translation>%1 octets de trop pour le sapin</translation>
    </message>
    <message>
        <source>Exported program: at least %1 of %2 bytes</source>
        <translation>Programme exporté : au moins %1 octets sur %2</translation>
    </message>
    <message>
        <source>%1 bytes too many for the board</source>
        <translation>%1 octets de trop pour la carte</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Click on the picture</source>
        <translation>Clic sur l&apos;image</translation>
    </message>
</context>
<context>
    <name>TreeConnection</name>
    <message>
        <source>Connect to tree…</source>
        <translation>Se connecter au sapin…</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Tree wiring…</source>
        <translation>Câblage du sapin…</translation>
    </message>
    <message>
        <source>Write figure to tree</source>
        <translation>Écrire la figure dans le sapin</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>Connecting to the tree on %1</source>
        <translation>Connexion au sapin sur %1</translation>
    </message>
    <message>
        <source>Connect to the tree first (Ctrl+T)</source>
        <translation>Connectez-vous d&apos;abord au sapin (Ctrl+T)</translation>
    </message>
    <message>
        <source>Writing the figure to the tree on %1</source>
        <translation>Écriture de la figure dans le sapin sur %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Sapin</translation>
    </message>
    <message>
        <source>%1: %2%</source>
        <translation>%1 : %2 %</translation>
    </message>
    <message>
        <source>The last write was stored.</source>
        <translation>La dernière écriture a été enregistrée.</translation>
    </message>
    <message>
        <source>Tree: connecting to %1…</source>
        <translation>Sapin : connexion à %1…</translation>
    </message>
    <message>
        <source>Tree: not connected</source>
        <translation>Sapin : non connecté</translation>
    </message>
    <message>
        <source>Tree: connected to %1, no show stored</source>
        <translation>Sapin : connecté à %1, aucun spectacle enregistré</translation>
    </message>
    <message>
        <source>Tree: connected to %1, its show has 1 figure</source>
        <translation>Sapin : connecté à %1, son spectacle a 1 figure</translation>
    </message>
    <message>
        <source>Tree: connected to %1, its show has %2 figures</source>
        <translation>Sapin : connecté à %1, son spectacle a %2 figures</translation>
    </message>
    <message>
        <source>Writing the figure…</source>
        <translation>Écriture de la figure…</translation>
    </message>
    <message>
        <source>Connecting to %1 was cancelled.</source>
        <translation>La connexion à %1 a été annulée.</translation>
    </message>
    <message>
        <source>The last write was cancelled; the tree keeps the show it had.</source>
        <translation>La dernière écriture a été annulée ; le sapin garde le spectacle qu&apos;il avait.</translation>
    </message>
    <message>
        <source>Connecting to %1 failed: %2</source>
        <translation>La connexion à %1 a échoué : %2</translation>
    </message>
    <message>
        <source>The last write failed: %1</source>
        <translation>La dernière écriture a échoué : %1</translation>
    </message>
    <message>
        <source>Writing the show to the tree on %1</source>
        <translation>Écriture du spectacle dans le sapin sur %1</translation>
    </message>
    <message>
        <source>Writing the show…</source>
        <translation>Écriture du spectacle…</translation>
    </message>
    <message>
        <source>The tree on %1 is still busy with the last job: write again once it ended</source>
        <translation>Le sapin sur %1 est encore occupé par la dernière tâche : écrivez de nouveau une fois qu&apos;elle est terminée</translation>
    </message>
</context>
<context>
    <name>TreeLink</name>
    <message>
        <source>Writing the player</source>
        <translation>Écriture du lecteur</translation>
    </message>
    <message>
        <source>Verifying the player</source>
        <translation>Vérification du lecteur</translation>
    </message>
    <message>
        <source>Storing the show (%1 of %2 bytes)</source>
        <translation>Enregistrement du spectacle (%1 octets sur %2)</translation>
    </message>
</context>
<context>
    <name>TreePortDialog</name>
    <message>
        <source>Connect to tree</source>
        <translation>Se connecter au sapin</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>An Uno is usually /dev/ttyACM0, a Nano /dev/ttyUSB0.</source>
        <translation>Un Uno est en général /dev/ttyACM0, un Nano /dev/ttyUSB0.</translation>
    </message>
</context>
<context>
    <name>TreeWiringDialog</name>
    <message>
        <source>Tree wiring</source>
        <translation>Câblage du sapin</translation>
    </message>
    <message>
        <source>LED %1:</source>
        <translation>LED %1 :</translation>
    </message>
    <message>
        <source>Lit when the pin is high</source>
        <translation>Allumées quand la broche est au niveau haut</translation>
    </message>
    <message>
        <source>Lit when the pin is low</source>
        <translation>Allumées quand la broche est au niveau bas</translation>
    </message>
    <message>
        <source>LEDs:</source>
        <translation>LED :</translation>
    </message>
    <message>
        <source>D14..D19 are A0..A5.</source>
        <translation>D14..D19 sont A0..A5.</translation>
    </message>
</context>
</TS>
