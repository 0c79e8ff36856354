<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>A propos de Halvoren...</source>
        <translation>About Halvoren...</translation>
    </message>
    <message>
        <source>développé par</source>
        <translation>developed by</translation>
    </message>
    <message>
        <source>Halvoren est un logiciel</source>
        <translation>Halvoren is software</translation>
    </message>
    <message>
        <source>Version de Halvoren : %1</source>
        <translation>Halvoren version: %1</translation>
    </message>
    <message>
        <source>Aucun pilote chargé</source>
        <translation>No driver loaded</translation>
    </message>
    <message>
        <source>Pilotes chargés :</source>
        <translation>Loaded drivers:</translation>
    </message>
    <message>
        <source>    %1, version %2</source>
        <translation>    %1, version %2</translation>
    </message>
    <message>
        <source>Version de Qt : %1</source>
        <translation>Qt version: %1</translation>
    </message>
</context>
<context>
    <name>CreateDataSourceAction</name>
    <message>
        <source>Impossible de mettre à jour les sources de données récentes : aucun gestionnaire de configurations</source>
        <translation>Cannot update the recent data sources: no configuration manager</translation>
    </message>
</context>
<context>
    <name>GlobalSettingDialog</name>
    <message>
        <source>Préférences globales</source>
        <translation>Global preferences</translation>
    </message>
    <message>
        <source>Répertoire des préférences utilisateurs</source>
        <translation>User preferences folder</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Répertoire de sauvegarde des validations</source>
        <translation>Validation save folder</translation>
    </message>
    <message>
        <source>Répertoire des fichiers modèles </source>
        <translation>Model files folder </translation>
    </message>
    <message>
        <source>Copie ignorée (lien symbolique ou fichier spécial) : %1</source>
        <translation>Copy skipped (symbolic link or special file): %1</translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>Impossible de copier %1 vers %2 : %3</source>
        <translation>Cannot copy %1 to %2: %3</translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles %1 est dans le répertoire copié %2</source>
        <translation>The model files folder %1 lies inside the copied folder %2</translation>
    </message>
    <message>
        <source>Erreur lors de la copie de la configuration</source>
        <translation>Error while copying the configuration</translation>
    </message>
    <message>
        <source>Erreur lors de la création du répertoire des sauvegardes</source>
        <translation>Error while creating the save folder</translation>
    </message>
    <message>
        <source>Erreur lors de la copie des fichiers modèles</source>
        <translation>Error while copying the model files</translation>
    </message>
    <message>
        <source>Import du répertoire de la configuration utilisateur</source>
        <translation>Choose the user configuration folder</translation>
    </message>
    <message>
        <source>Import du répertoire de sauvegarde des validations</source>
        <translation>Choose the validation save folder</translation>
    </message>
    <message>
        <source>Import du répertoire des fichiers de modèles</source>
        <translation>Choose the model files folder</translation>
    </message>
</context>
<context>
    <name>HalvorenApplication</name>
    <message>
        <source>Impossible d&apos;écrire le journal %1 : son dossier n&apos;est pas accessible en écriture</source>
        <translation>Cannot write the log %1: its folder is not writable</translation>
    </message>
</context>
<context>
    <name>I18NManager</name>
    <message>
        <source>Impossible de charger la langue %1</source>
        <translation>Cannot load the language %1</translation>
    </message>
    <message>
        <source>Répertoire des traductions introuvable, l&apos;interface reste en français : %1</source>
        <translation>Translations folder not found, the interface stays in French: %1</translation>
    </message>
    <message>
        <source>Langue %1 déjà présente dans le gestionnaire de langue</source>
        <translation>Language %1 already present in the language manager</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Français</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Visualisation</source>
        <translation>Visualization</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Source de données</source>
        <translation>&amp;Data source</translation>
    </message>
    <message>
        <source>&amp;Visualisation</source>
        <translation>&amp;Visualization</translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation>&amp;Calibration</translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Barre d&apos;outils</source>
        <translation>Tool bar</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Masquer la barre de menu</source>
        <translation>Hide the menu bar</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Charger les préférences usine</source>
        <translation>Load the factory layout</translation>
    </message>
    <message>
        <source>Interdire le désancrage</source>
        <translation>Forbid undocking</translation>
    </message>
    <message>
        <source>Acquisition en cours</source>
        <translation>Acquisition running</translation>
    </message>
    <message>
        <source>Chargement de la dernière configuration utilisée</source>
        <translation>Loading the last configuration used</translation>
    </message>
    <message>
        <source>Halvoren %1.%2.%3</source>
        <translation>Halvoren %1.%2.%3</translation>
    </message>
    <message>
        <source>Sources de données récentes</source>
        <translation>Recent data sources</translation>
    </message>
    <message>
        <source>Langues</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>Sélection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Etat de santés</source>
        <translation>Health states</translation>
    </message>
    <message>
        <source>DSP</source>
        <translation>PSD</translation>
    </message>
    <message>
        <source>Validation</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>Le changement de langue s&apos;effectuera au prochain démarrage de HALVOREN</source>
        <translation>The language will change at the next start of HALVOREN</translation>
    </message>
    <message>
        <source>Impossible de sauvegarder la disposition de la fenêtre : aucune préférence chargée</source>
        <translation>Cannot save the window layout: no settings loaded</translation>
    </message>
    <message>
        <source>Impossible de restaurer la disposition de la fenêtre : aucune préférence chargée</source>
        <translation>Cannot restore the window layout: no settings loaded</translation>
    </message>
    <message>
        <source>Géométrie de la fenêtre enregistrée illisible : la fenêtre prend sa taille par défaut</source>
        <translation>Saved window geometry unreadable: the window takes its default size</translation>
    </message>
    <message>
        <source>Disposition de la fenêtre enregistrée illisible : la disposition courante est conservée</source>
        <translation>Saved window layout unreadable: the current layout is kept</translation>
    </message>
    <message>
        <source>Disposition usine illisible : la disposition courante est conservée</source>
        <translation>Factory layout unreadable: the current layout is kept</translation>
    </message>
    <message>
        <source>Connexion - %1 - %2</source>
        <translation>Connection - %1 - %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir des fichiers car le controleur de fichier est nul</source>
        <translation>Cannot open files: there is no file controller</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1 : fichier inexistant</source>
        <translation>Cannot open the file %1: no such file</translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur : %1</source>
        <translation>Error opening the user manual: %1</translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur</source>
        <translation>Error opening the user manual</translation>
    </message>
</context>
<context>
    <name>ToastWidget</name>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Notification message</source>
        <translation>Notification message</translation>
    </message>
</context>
</TS>
