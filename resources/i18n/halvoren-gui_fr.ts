<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>A propos de Halvoren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>développé par</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvoren est un logiciel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version de Halvoren : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun pilote chargé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pilotes chargés :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    %1, version %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version de Qt : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalSettingDialog</name>
    <message>
        <source>Préférences globales</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des préférences utilisateurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire de sauvegarde des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des fichiers modèles </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copie ignorée (lien symbolique ou fichier spécial) : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de copier %1 vers %2 : %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles %1 est dans le répertoire copié %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la copie de la configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la création du répertoire des sauvegardes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la copie des fichiers modèles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire de la configuration utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire de sauvegarde des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire des fichiers de modèles</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>I18NManager</name>
    <message>
        <source>Impossible de charger la langue %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des traductions introuvable, l&apos;interface reste en français : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langue %1 déjà présente dans le gestionnaire de langue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
</context>
</TS>
