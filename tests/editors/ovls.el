;; Emacs with eglot: ovls for Orvane files (*.ov). The root is the
;; file's project (its version-control root), else the file's own folder.
;; Eglot shows the card of the name at point in the echo area, goes to its
;; definition with M-. and completes with C-M-i (members too, right after
;; "." or "::"); C-c f formats the file. The Orvane interpreter's home
;; folder goes into `ovls-home' (for example (setq ovls-home "/opt/orvane")):
;; ovls then offers its lib/ and ext/ after "import ".
(defvar ovls-home nil "The Orvane interpreter's home folder, or nil.")
(define-derived-mode orvane-mode prog-mode "Orvane"
  "Major mode for Orvane scripts.")
(add-to-list 'auto-mode-alist '("\\.ov\\'" . orvane-mode))
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               (cons 'orvane-mode
                     (lambda (_interactive) (cons "ovls" (and ovls-home (list ovls-home))))))
  (define-key eglot-mode-map (kbd "C-c f") #'eglot-format-buffer))
(add-hook 'orvane-mode-hook #'eglot-ensure)
