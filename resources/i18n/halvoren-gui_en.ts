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
</context>
</TS>
